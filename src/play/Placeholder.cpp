// Game subsystems are added beside this file.

// Scene builders are added beside this file.

# The two commands of the README. Each installs what is missing, configures, builds and runs.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30

.PHONY: run test setup build-debug build-release bench fuzz clean

setup:
	@bash scripts/setup

build-debug: setup
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

build-release: setup
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Only the two programs: playing should not wait for the benchmarks to build.
run: setup
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target holdrun holdrun-sim
	@if [ ! -x build/release/src/app/holdrun ]; then \
		echo "The window program was not built (no SDL2 or OpenGL); playing three levels headless instead."; \
		build/release/src/app/holdrun-sim play --levels 3 --policy hold; \
	elif [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing three levels headless instead."; \
		build/release/src/app/holdrun-sim play --levels 3 --policy hold; \
	else \
		build/release/src/app/holdrun; \
	fi

test: build-debug
	ctest --preset debug
	$(MAKE) --no-print-directory fuzz

fuzz: setup
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/fuzz_*; do \
		[ -x "$$f" ] || continue; \
		echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
		"$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -detect_leaks=0 >build/fuzz/$$(basename $$f).log 2>&1 \
			|| { tail -n 60 build/fuzz/$$(basename $$f).log; exit 1; }; \
		tail -n 3 build/fuzz/$$(basename $$f).log; \
	done

bench: build-release
	@for b in build/release/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done; true

clean:
	rm -rf build

# The two commands of the Quick start, and a few helpers around them.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
# CI sets WERROR=ON: warnings in our own code then fail the build.
WERROR ?= OFF

.PHONY: play test deps build headless bench clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTHWACKERY_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/thwackery; \
	else \
		echo "No display found; to run without a window: $(BUILD)/thwackery --headless --scene Main_screen --frames 600 --dump dump.json"; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks in their own optimised build, then the footprint table (bench/table.sh).
BENCH_BUILD ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTHWACKERY_WERROR=$(WERROR)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target thwackery_bench thwackery
	bench/table.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD)

# The two commands of the Quick start, and a few helpers around them.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test deps build headless bench bench-process clean

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/thwackery; \
	else \
		echo "No display found; to run without a window: $(BUILD)/thwackery --headless --scene Main_screen --frames 600 --dump dump.json"; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/thwackery_bench

# Whole-process figures: peak memory, start-up to the first frame, content size, draw calls per scene.
bench-process: build
	bench/process_figures.py --build $(BUILD)

clean:
	rm -rf $(BUILD)

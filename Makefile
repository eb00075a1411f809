# The two commands of the Quick start, and a few helpers around them.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
# CI sets WERROR=ON: warnings in our own code then fail the build.
WERROR ?= OFF

.PHONY: play test deps configure build headless bench bench-process clean web serve test-web

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTHWACKERY_WERROR=$(WERROR)

build: configure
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

# The browser build in $(WEB): the desktop build's tools make the content, Debian's emscripten compiles the game.
# emcc runs its JavaScript passes on Node and finds acorn through NODE_PATH.
WEB ?= build-web
PORT ?= 8000
EMCMAKE = NODE_PATH=/usr/share/nodejs emcmake

web: configure
	cmake --build $(BUILD) --target content -j $(JOBS)
	@[ -f $(WEB)/CMakeCache.txt ] || $(EMCMAKE) cmake -S . -B $(WEB) -DTHWACKERY_CONTENT_FROM=$(abspath $(BUILD))/content
	cmake --build $(WEB) -j $(JOBS)

serve: web
	node tests/web/server.mjs $(WEB) $(PORT)

# The browser test's packages, exactly as the lock file has them.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

test-web: web tests/web/node_modules/.package-lock.json
	cd tests/web && THWACKERY_WEB_ROOT=$(abspath $(WEB)) npm test

clean:
	rm -rf $(BUILD) $(WEB)

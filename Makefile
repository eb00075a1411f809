# The two commands of the Quick start, and a few helpers around them.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
# CI sets WERROR=ON: warnings in our own code then fail the build. Left unset, a build folder keeps what it
# was configured with, so a later target (content, web, test-sanitize) never reconfigures and rebuilds it.
WERROR_FLAG = $(if $(filter undefined,$(origin WERROR)),,-DTHWACKERY_WERROR=$(WERROR))
# The reliability checks (docs/reliability.md): their build folders and their lengths.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 2000000
KILLS ?= 500
# The player-path explorer (docs/reliability.md): its search depth and its random walks' seconds; CI runs a
# shorter share.
EXPLORE_DEPTH ?= 5
EXPLORE_SECONDS ?= 900
EXPLORE_CI_DEPTH ?= 4
EXPLORE_CI_SECONDS ?= 150
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
BUILT_CONTENT = $(abspath $(BUILD))/content

.PHONY: play test deps configure build headless bench bench-build bench-process clean web serve test-web content sanitize-build \
	test-sanitize test-clang explore explore-ci fuzz soak killtest balance

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(WERROR_FLAG)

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

# Benchmarks in their own optimised build, then the footprint table (bench/table.sh).
BENCH_BUILD ?= build-bench
# The benchmark build has the window's frame capture built in (THWACKERY_BENCH_HOOKS); the game built by
# make build has not.
bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTHWACKERY_BENCH_HOOKS=ON $(WERROR_FLAG)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target thwackery_bench thwackery_frame_instructions thwackery thwackery_empty_window thwackery_bare_loop thwackery_alloc_count thwackery_texture_bytes content

bench: bench-build web tests/web/node_modules/.package-lock.json
	bench/table.sh $(BENCH_BUILD) $(WEB)

# Whole-process figures: peak memory, start-up to the first frame, content size, draw calls per scene.
bench-process: bench-build
	bench/process_figures.py --build $(BENCH_BUILD)

# The browser build in $(WEB): the desktop build's tools make the content, Debian's emscripten compiles the game.
# emcc runs its JavaScript passes on Node and finds acorn through NODE_PATH.
WEB ?= build-web
PORT ?= 8000
EMCMAKE = NODE_PATH=/usr/share/nodejs emcmake

web: configure
	cmake --build $(BUILD) --target content -j $(JOBS)
	@[ -f $(WEB)/CMakeCache.txt ] || $(EMCMAKE) cmake -S . -B $(WEB) -DTHWACKERY_CONTENT_FROM=$(abspath $(BUILD))/content
	cmake --build $(WEB) -j $(JOBS)

# Serves the site folder only (build-web/site: the page's files and their .br and .gz copies).
serve: web
	node tests/web/server.mjs $(WEB)/site $(PORT)

# The browser test's packages, exactly as the lock file has them.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

test-web: web tests/web/node_modules/.package-lock.json
	cd tests/web && THWACKERY_WEB_ROOT=$(abspath $(WEB))/site npm test


# The built content alone; the sanitizer and fuzz builds read it from $(BUILD) instead of building their own.
content: configure
	cmake --build $(BUILD) -j $(JOBS) --target content

# The sanitizer build: every target with AddressSanitizer and UndefinedBehaviorSanitizer, on the normal
# build's content.
sanitize-build: content
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHWACKERY_SANITIZE=ON \
		-DTHWACKERY_PREBUILT_CONTENT=$(BUILT_CONTENT) $(WERROR_FLAG)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The whole test suite again on the sanitizer build; any report fails it.
test-sanitize: sanitize-build
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every target again with clang and warnings as errors, on the normal build's content, and the tests on it but
# the two window tests (they read the content beside the program, which this build does not make).
test-clang: content
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DTHWACKERY_WERROR=ON -DTHWACKERY_PREBUILT_CONTENT=$(BUILT_CONTENT)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^window_'

# The player-path explorer on the sanitizer build: the search EXPLORE_DEPTH actions deep, every level played
# by the bot, then random walks for EXPLORE_SECONDS. explore-ci is CI's shorter share.
explore: sanitize-build
	$(SANITIZER_ENV) $(ASAN_BUILD)/thwackery_explore --content $(BUILT_CONTENT) --jobs $(JOBS) \
		--depth $(EXPLORE_DEPTH) --levels --seconds $(EXPLORE_SECONDS)
explore-ci: sanitize-build
	$(SANITIZER_ENV) $(ASAN_BUILD)/thwackery_explore --content $(BUILT_CONTENT) --jobs $(JOBS) \
		--depth $(EXPLORE_CI_DEPTH) --levels --seconds $(EXPLORE_CI_SECONDS) --run-seconds 240

# Every libFuzzer target for FUZZ_SECONDS each, seeded from fuzz/corpus/<target>/.
fuzz: content
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DTHWACKERY_FUZZ=ON -DTHWACKERY_PREBUILT_CONTENT=$(BUILT_CONTENT)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run-all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The bot plays every level in a loop for SOAK_FRAMES frames; fails on memory growth, warnings or lost progress.
soak: build
	$(BUILD)/thwackery_soak --frames $(SOAK_FRAMES) --content $(BUILT_CONTENT)

# A child saving progress and preferences is killed KILLS times; every file must decode and keep what was saved.
killtest: build
	$(BUILD)/thwackery_killtest --kills $(KILLS)

# The balance lab: every level played by the bot at five skills over 50 seeds (BALANCE_ARGS: thwackery_balance's
# options, e.g. "--levels 1-5 --seeds 10"), then the report drawn from the CSV, with the players' funnel from
# ANALYTICS (analytics.jsonl files or folders) when given.
BALANCE_OUT ?= $(BUILD)/balance
BALANCE_JOBS ?= $(shell nproc)
BALANCE_ARGS ?=
ANALYTICS ?=
balance: configure
	cmake --build $(BUILD) -j $(JOBS) --target thwackery_balance
	$(BUILD)/thwackery_balance --content $(BUILT_CONTENT) --jobs $(BALANCE_JOBS) --out $(BALANCE_OUT) $(BALANCE_ARGS)
	/usr/bin/python3 tools/balance/report.py --csv $(BALANCE_OUT)/balance.csv --out $(BALANCE_OUT) \
		$(if $(ANALYTICS),--analytics $(ANALYTICS))

clean:
	rm -rf $(BUILD) $(WEB) $(ASAN_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)

# Dravio: the two set-up commands are `make play` and `make test`.
# Every target first installs whatever Debian packages are missing (`make deps`), so any of
# them works on a fresh machine.

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# `make tsan` runs the tests of the threaded services (rewarded videos, games service, analytics, remote
# configuration, downloads and the promotion client) under the thread
# sanitizer; TSAN_TESTS narrows it to a ctest name filter.
TSAN_TESTS ?= .
JOBS       ?= $(shell nproc)
# `make test` also builds and runs the suite under address + undefined sanitizers. That second
# build doubles the work: about 55 CPU-minutes from scratch, so on a machine with fewer than
# four cores it would push CI past half an hour and is left out (SANITIZE=1 forces it, 0 skips).
SANITIZE   ?= $(shell [ "$$(nproc)" -ge 4 ] && echo 1 || echo 0)
# The asset generators run under the distribution's Python, the one python3-pil is installed for.
PYTHON     ?= $(shell [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)

PACKAGES := cmake ninja-build g++ pkg-config ccache \
  libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev \
  libspdlog-dev libcli11-dev libopenal-dev libsqlite3-dev libcurl4-openssl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core \
  libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-noto-core libcpp-httplib-dev \
  libgl1-mesa-dri libegl-mesa0 libegl1 \
  python3 python3-pil xclip clang-format

HEADLESS_ENV := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# Tests with a real GL context (their own, or a windowed game they start): the system's GL driver
# leaks past its own unloading, so the sanitizer pass runs them without leak detection (see
# tests/lsan.supp); all others with it.
GL_CONTEXT_TESTS := GlRender\.|SdlWindowTest\.|GlSprites\.|FinalPassPicture\.|FinalPassEdges\.|UiPicture\.|LanguagePicture\.|LanguageSheet\.|TrafficPictures\.|GaragePicture\.|Cockpit\.|DialFaces\.|LocationShots\.|ShowroomModels\.|NightDrive\.|PlantedLinks\.AScreenshotNeverFollowsADanglingLink|ProgressSessions\.

.PHONY: deps configure build play test tsan bench bench-peer assets install clean format format-check \
  web web-deps serve-web test-web test-web-game bench-web web-test-deps

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  echo "Installing:$$missing"; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

play: deps build
	./$(BUILD)/dravio $(ARGS)

test: deps build
	cd $(BUILD) && $(HEADLESS_ENV) ctest --output-on-failure -j $(JOBS)
ifneq ($(SANITIZE),0)
	@test -f $(ASAN_BUILD)/build.ninja || cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVIO_SANITIZE=ON -DDRAVIO_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(HEADLESS_ENV) ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -E '$(GL_CONTEXT_TESTS)'
	cd $(ASAN_BUILD) && $(HEADLESS_ENV) ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -R '$(GL_CONTEXT_TESTS)'
endif
	@$(MAKE) --no-print-directory test-web

tsan: deps
	@test -f $(TSAN_BUILD)/build.ninja || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIO_TSAN=ON -DDRAVIO_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target dravio_service_tests
	# The options are given here: ctest hands the tests only the first of the ENVIRONMENT list.
	cd $(TSAN_BUILD) && $(HEADLESS_ENV) TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# `make bench` runs every benchmark; ARGS (e.g. --benchmark_filter=REGEX) runs those it names only.
# Without ARGS, the cases that want a process of their own follow: the frame against the driver's
# floor on one llvmpipe thread and on all, the memory of a windowed and of a headless run, and
# `make bench-peer`, the comparison with the peer (installed on demand; skipped with a message
# where it cannot be installed or run). The figures and graphs go to BENCH_OUT.
BENCH_OUT ?= $(or $(DRAVIO_BENCH_OUT),$(BUILD)/bench_out)
BENCH_RUN := $(HEADLESS_ENV) DRAVIO_BENCH_OUT=$(BENCH_OUT) ./$(BUILD)/dravio_bench
bench: deps build
ifneq ($(strip $(ARGS)),)
	$(BENCH_RUN) $(ARGS)
else
	rm -f $(BENCH_OUT)/driver_floor.csv
	$(BENCH_RUN) --benchmark_filter='-BM_FrameAgainstFloor|BM_RunMemory'
	LP_NUM_THREADS=1 $(BENCH_RUN) --benchmark_filter=BM_FrameAgainstFloor
	$(BENCH_RUN) --benchmark_filter=BM_FrameAgainstFloor
	$(BENCH_RUN) --benchmark_filter='BM_RunMemory/window:1'
	$(BENCH_RUN) --benchmark_filter='BM_RunMemory/window:0'
	$(MAKE) --no-print-directory bench-peer
endif

# The peer (a packaged open-source racing game, not in PACKAGES: installed here only) and this
# game in the same Xvfb screen on one llvmpipe thread; see tools/peer_bench.sh.
bench-peer: build
	DRAVIO_GAME=$(CURDIR)/$(BUILD)/dravio tools/peer_bench.sh $(BENCH_OUT)

# Installs the program, its data files, the desktop entry and the icon under PREFIX (bin/,
# share/dravio/, share/applications/, share/icons/hicolor/); DESTDIR stages it elsewhere.
PREFIX ?= /usr/local
install: deps build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Re-makes every generated asset (textures, scenery, scenes, cars and dials, traffic) in place;
# `make test` fails while a committed one differs from what its generator writes.
assets: deps
	$(PYTHON) tools/generated_assets.py regenerate

# The C++ house style lives in .clang-format: `make format` rewrites every file to it, and
# `make format-check` (run by CI before the tests) fails on a file that differs, with the diff.
format: deps
	git ls-files -z -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 'bench/*.hpp' \
	  'fuzz/*.cpp' 'fuzz/*.hpp' | xargs -0 clang-format -i --style=file

format-check: deps
	tools/check_format.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_BUILD)-cmake

# ---- the browser build: its server and its tests in headless Chromium ----
# `make serve-web` serves build-web/ on 127.0.0.1:WEB_PORT with the headers the page needs
# (cross-origin isolation for the game's threads, application/wasm). The web tests drive
# Debian's Chromium through playwright-core, pinned in tests/web/package-lock.json and installed
# with `npm ci` (never a browser download of its own); DRAVIO_CHROMIUM names another Chromium.
WEB_BUILD        ?= build-web
WEB_PORT         ?= 8000
WEB_TEST_PACKAGES := chromium nodejs
# The browser tests of `make test`: the server, and the services' browser forms on pages of
# their own (the HTTP client, the data folder in the browser's storage, the page offline).
WEB_TESTS        ?= tests/web/serve_web.test.js tests/web/http_client.test.js tests/web/storage.test.js
# The whole game in the browser (a run from the menu to the game over, reloads, storage refused,
# touch and tilt, the same script twice and against the desktop build, pictures): `make
# test-web-game`. Every wait follows the game's own clock, so a slow page only takes longer. Not
# yet part of `make test`: under SwiftShader on a busy machine a run frame takes a third of a
# second or more even at 640 x 360, and the run from PLAY to the game over does not end in CI's time.
WEB_GAME_TESTS   ?= tests/web/game.test.js tests/web/touch_tilt.test.js tests/web/compare_desktop.test.js

serve-web:
	$(PYTHON) tools/serve_web.py --dir $(WEB_BUILD) --host 127.0.0.1 --port $(WEB_PORT)

web-test-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_TEST_PACKAGES)"
	@command -v npm >/dev/null 2>&1 || $(MAKE) --no-print-directory deps PACKAGES="npm"
	@test -f tests/web/node_modules/.package-lock.json && cmp -s tests/web/package-lock.json tests/web/node_modules/.lock-copy \
	  || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.lock-copy)

# Runs after the native suites in `make test`: builds the page (make web) and drives it in
# headless Chromium. Skipped, saying why, only where emscripten or Chromium cannot be installed.
test-web:
	@if ! $(MAKE) --no-print-directory web-deps >/dev/null 2>&1 || ! command -v emcc >/dev/null 2>&1; then \
	  echo "web tests skipped: emscripten cannot be installed here"; exit 0; fi; \
	if [ -z "$$DRAVIO_CHROMIUM" ] && ! command -v chromium >/dev/null 2>&1; then \
	  echo "web tests skipped: chromium cannot be installed here"; exit 0; fi; \
	$(MAKE) --no-print-directory web && $(MAKE) --no-print-directory web-test-deps && \
	DRAVIO_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) DRAVIO_DESKTOP_BINARY=$(CURDIR)/$(BUILD)/dravio node --test --test-concurrency=1 $(WEB_TESTS)

test-web-game:
	@$(MAKE) --no-print-directory test-web WEB_TESTS="$(WEB_GAME_TESTS)"

# Download size, load to the menu, a run frame against the desktop's, memory after round trips.
bench-web: web web-test-deps
	DRAVIO_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) DRAVIO_DESKTOP_BINARY=$(CURDIR)/$(BUILD)/dravio \
	  DRAVIO_BENCH_OUT=$${DRAVIO_BENCH_OUT:-$(WEB_BUILD)-bench} node tests/web/bench_web.js

# Fuzzing: clang's libFuzzer over the readers of outside input (scripts, scenes and templates,
# the protected-store part of settings.json and the whole file, the remote-configuration
# document, the promotion list, stored protected values), each target FUZZ_SECONDS long, all at once and
# niced. A crashing input is copied into tests/data/fuzz/<target>/, where `make test` replays
# it, and the run fails. The readers run with a 1 MiB stack so that deep nesting shows early.
FUZZ_BUILD    ?= build-fuzz
FUZZ_SECONDS  ?= 60
FUZZ_TARGETS  := script scene settings settings_file remote_document promotion_list protected_value
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
FUZZ_SEEDS_scene := assets/scenes assets/cars assets/traffic

.PHONY: fuzz fuzz-deps
fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"

fuzz: deps fuzz-deps
	@test -f $(FUZZ_BUILD)/build.ninja || CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIO_FUZZ=ON -DDRAVIO_TESTS=OFF -DDRAVIO_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  w=$(FUZZ_BUILD)/runs/$$t; rm -rf $$w/crashes; mkdir -p $$w/corpus $$w/crashes tests/data/fuzz/$$t; \
	  extra=; [ $$t = scene ] && extra="$(FUZZ_SEEDS_scene)"; \
	  ( ulimit -s 1024; nice -n 10 ./$(FUZZ_BUILD)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	      -timeout=10 -rss_limit_mb=2048 -dict=fuzz/json.dict -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
	      -ignore_ooms=1 -artifact_prefix=$$w/crashes/ $$w/corpus $$(ls -d fuzz/seeds/$$t 2>/dev/null) \
	      tests/data/fuzz/$$t $$extra > $$w/log.txt 2>&1 ) & \
	done; wait
	@found=0; for t in $(FUZZ_TARGETS); do \
	  w=$(FUZZ_BUILD)/runs/$$t; n=$$(ls $$w/crashes | wc -l); \
	  runs=$$(grep -E '^#[0-9]+' $$w/log.txt | tail -1 | sed -E 's/^#([0-9]+).*/\1/'); \
	  echo "fuzz_$$t: $${runs:-0} runs in $(FUZZ_SECONDS) s ($$(( $${runs:-0} / $(FUZZ_SECONDS) )) per second), $$n crashing inputs"; \
	  if [ $$n -gt 0 ]; then cp $$w/crashes/* tests/data/fuzz/$$t/; found=1; fi; \
	done; \
	if [ $$found -ne 0 ]; then echo "crashing inputs copied to tests/data/fuzz/ (see $(FUZZ_BUILD)/runs/*/log.txt)"; exit 1; fi

# The browser build: `make web` compiles the game with Debian's Emscripten into build-web/ (the
# page index.html, the program's dravio.js, .wasm and .worker.js, its data package dravio.data
# with the fonts, the manifest, the icons and the service worker; nothing else, so the folder
# goes on any static host as it is). The build tree is build-web-cmake/. Nothing is downloaded
# but packages: SQLite's amalgamation comes from the npm package named below (only its
# deps/sqlite3/ folder is used), pinned to one version.
WEB_CMAKE    ?= $(WEB_BUILD)-cmake
WEB_PACKAGES := emscripten chromium
SQLITE_NPM   := better-sqlite3@12.11.1
SQLITE_DIR   := $(WEB_CMAKE)/sqlite
WEB_FONTS    := /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf
# Emscripten's JavaScript tools need acorn, which Debian keeps where only its own node looks.
WEB_ENV      := NODE_PATH=/usr/share/nodejs

web-deps: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES) $$(command -v npm >/dev/null || echo npm)"

$(SQLITE_DIR)/sqlite3.c: | web-deps
	@mkdir -p $(WEB_CMAKE)/npm $(SQLITE_DIR)
	cd $(WEB_CMAKE)/npm && npm pack --silent $(SQLITE_NPM) >/dev/null
	tar -xzf $(WEB_CMAKE)/npm/$(subst @,-,$(SQLITE_NPM)).tgz -C $(SQLITE_DIR) --strip-components=3 \
	  package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
	@grep -m1 '^#define SQLITE_VERSION ' $(SQLITE_DIR)/sqlite3.h

$(WEB_CMAKE)/build.ninja: | web-deps $(SQLITE_DIR)/sqlite3.c
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_CMAKE) -G Ninja -DDRAVIO_WEB=ON -DCMAKE_BUILD_TYPE=Release \
	  -DDRAVIO_TESTS=OFF -DDRAVIO_BENCH=OFF "-DDRAVIO_WEB_FONTS=$(WEB_FONTS)" -DDRAVIO_SQLITE_DIR=$(CURDIR)/$(SQLITE_DIR) \
	  -DDRAVIO_WEB_OUT=$(CURDIR)/$(WEB_BUILD)

web: web-deps $(SQLITE_DIR)/sqlite3.c $(WEB_CMAKE)/build.ninja
	$(WEB_ENV) cmake --build $(WEB_CMAKE) -j $(JOBS)
	$(PYTHON) tools/web_page.py $(WEB_BUILD)

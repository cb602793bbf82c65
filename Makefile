# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = cmake g++ make pkg-config ccache \
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6svg6 qt6-translations-l10n \
  qt6-serialport-dev libcups2-dev \
  libsqlite3-dev libpq-dev postgresql libpng-dev libzstd-dev googletest libgtest-dev libbenchmark-dev \
  xvfb xauth openbox xdotool x11-utils sqlite3 poppler-utils fonts-wqy-microhei fonts-noto-cjk dpkg-dev \
  clang libclang-rt-14-dev python3
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run deb test bench clean asan-build test-sanitizers fuzz-check fuzz

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# `make test` builds with warnings as errors; a plain build does not.
WERROR ?= OFF
test: WERROR = ON
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DMAROVELL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# Builds the program alone (the tests and benchmarks are built by `make test`).
# Started from the build folder without --data-dir, the program keeps its data
# in the per-user folder, never in the build folder that `make clean` removes.
run:
	@echo "make run: the shop's data lives in $${XDG_DATA_HOME:-$$HOME/.local/share}/marovell"
	@$(MAKE) --no-print-directory deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target marovell
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display found (DISPLAY is not set); start it from a desktop session."; exit 1; \
	fi
	./$(BUILD)/marovell

# The Debian package of the program, in the build folder.
deb: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target marovell
	cd $(BUILD) && cpack -G DEB

# The benchmarks are compiled with the tests so that they cannot rot; they run
# only with `make bench`. After the normal build's tests, every fuzz target
# replays its corpus and fuzzes for FUZZ_SECONDS from a fixed seed, so a run
# is repeatable; then the whole suite runs again on the sanitizer build, last,
# so the run ends on the test runner's summary.
test: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-check
	$(MAKE) --no-print-directory test-sanitizers

# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer serves
# both the tests and the fuzz targets. Any report, a leak at exit included,
# stops the program and fails the run.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
FUZZERS = $(patsubst fuzz/%/,%,$(dir $(wildcard fuzz/*/*Fuzz.cpp)))
FUZZ ?= $(FUZZERS)
FUZZ_SECONDS ?= 30
# An input that runs longer than this many seconds counts as a hang.
FUZZ_OPTIONS = -timeout=10

asan-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMAROVELL_SANITIZE=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DMAROVELL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-sanitizers: asan-build
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A failing input is saved as <sanitizer build>/fuzz/<target>-crash-… (or
# leak-, timeout-); once mended, it joins fuzz/<target>/corpus.
fuzz-check: asan-build
	@set -e; for f in $(FUZZERS); do \
	  echo "== $$f"; \
	  rm -rf $(ASAN_BUILD)/fuzz/$$f.new && mkdir -p $(ASAN_BUILD)/fuzz/$$f.new; \
	  $(SANITIZER_ENV) $(ASAN_BUILD)/fuzz/$${f}Fuzz $(FUZZ_OPTIONS) -runs=0 \
	    -artifact_prefix=$(ASAN_BUILD)/fuzz/$$f- fuzz/$$f/corpus; \
	  $(SANITIZER_ENV) $(ASAN_BUILD)/fuzz/$${f}Fuzz $(FUZZ_OPTIONS) -seed=1 -max_total_time=$(FUZZ_SECONDS) \
	    -print_final_stats=1 -artifact_prefix=$(ASAN_BUILD)/fuzz/$$f- $(ASAN_BUILD)/fuzz/$$f.new fuzz/$$f/corpus; \
	done

# Open-ended fuzzing until Ctrl-C: every target at once, or FUZZ=JetDate;
# each logs to <sanitizer build>/fuzz/<target>.log and keeps the inputs it
# finds in <target>.new.
fuzz: asan-build
	@for f in $(FUZZ); do \
	  mkdir -p $(ASAN_BUILD)/fuzz/$$f.new; \
	  echo "fuzzing $$f: $(ASAN_BUILD)/fuzz/$$f.log"; \
	  $(SANITIZER_ENV) $(ASAN_BUILD)/fuzz/$${f}Fuzz $(FUZZ_OPTIONS) -artifact_prefix=$(ASAN_BUILD)/fuzz/$$f- \
	    $(ASAN_BUILD)/fuzz/$$f.new fuzz/$$f/corpus >$(ASAN_BUILD)/fuzz/$$f.log 2>&1 & \
	done; wait

BENCHMARKS = $(basename $(notdir $(wildcard bench/*.cpp)))

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@set -e; for b in $(BENCHMARKS); do echo "== $$b"; QT_QPA_PLATFORM=offscreen ./$(BUILD)/bench/$$b; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

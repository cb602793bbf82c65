# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = cmake g++ make pkg-config ccache \
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6svg6 qt6-translations-l10n \
  libsqlite3-dev libpng-dev googletest libgtest-dev libbenchmark-dev \
  xvfb xauth openbox xdotool x11-utils sqlite3 poppler-utils fonts-wqy-microhei fonts-noto-cjk dpkg-dev
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run deb test bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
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
# only with `make bench`.
test: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

BENCHMARKS = $(basename $(notdir $(wildcard bench/*.cpp)))

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@set -e; for b in $(BENCHMARKS); do echo "== $$b"; QT_QPA_PLATFORM=offscreen ./$(BUILD)/bench/$$b; done

clean:
	rm -rf $(BUILD)

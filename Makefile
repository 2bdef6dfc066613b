# Tessellate: every target installs what is missing, configures and builds.
#   make run    start the editor on the bundled sample level
#   make test   build and run all tests; the fuzz targets replay their regression
#               inputs and explore for a fixed number of runs (the same every time)
#   make bench  Release build, every benchmark, the required ratios
#   make fuzz   only the fuzz targets, random exploration for FUZZ_SECONDS each
#               (FUZZ_TARGETS="a b" for a few of them)
#   make install  the programs, data, desktop entry and level file type into PREFIX
#   make package  a Debian package (tessellate_<version>_<arch>.deb) in this folder

PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev zlib1g-dev libgtest-dev \
            libgmock-dev libbenchmark-dev qt6-base-dev libgl-dev fonts-liberation xvfb \
            xauth x11-apps xdotool imagemagick netpbm python3 nlohmann-json3-dev \
            libpng-dev libpugixml-dev libimagequant-dev pkg-config tiled time \
            librsvg2-bin desktop-file-utils appstream man-db bash-completion dpkg-dev git libxml2-utils
BUILD ?= build
FUZZ_SECONDS ?= 300
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps build run test fuzz bench install package clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./tessellate levels/demo.qmp

# The fuzz targets run first so that ctest's summary closes the output.
test: build
	bash fuzz/run.sh check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

fuzz: deps
	bash fuzz/run.sh explore $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLATE_BUILD_TESTS=OFF \
	      -DTESSELLATE_BUILD_UI=ON
	cmake --build build-release -j $(JOBS)
	@# Every benchmark runs even when an earlier one is over its limit, so one
	@# run shows all the ratios; the target fails at the end if any was over.
	@failed=0; \
	./build-release/bin/tessellate_bench || failed=1; \
	QT_QPA_PLATFORM=offscreen ./build-release/bin/tessellate_ui_bench || failed=1; \
	bash bench/idle_cpu.sh build-release/bin || failed=1; \
	./build-release/bin/tessellate_ui_bench --write-level build-release/bench-large.qmp || failed=1; \
	bash bench/idle_cpu.sh build-release/bin 10 build-release/bench-large.qmp idle-cpu-large-level || failed=1; \
	./build-release/bin/tessellate_ui_bench --write-still-level build-release/bench-still.qmp || failed=1; \
	bash bench/idle_cpu.sh build-release/bin 10 build-release/bench-still.qmp idle-cpu-still 0.003 || failed=1; \
	bash bench/peer_tiled.sh build-release/bin || failed=1; \
	if [ $$failed -ne 0 ]; then echo "bench: some ratios are over their limits (see above)"; exit 1; fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package for /usr in the project folder: tessellate_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-release build-fuzz

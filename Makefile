# Entry points: `make demo` runs the main job, `make test` builds and runs
# every test. Both install what is missing first (see scripts/deps.sh).

BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

# CMake's own makefiles run make inside make; without this every one of
# them prints "Entering directory" and "Leaving directory" around its part.
# CMake's progress lines ([ 42%] Building ...) stay.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build test demo clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The browser suites may not skip here: `make test` has built the web
# viewer (mk/web.mk) and deps.sh has installed Chromium and the npm packages.
test: build
	ZTNAV_WEB_REQUIRED=1 ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The reference viewer where there is a display; without one, the bundled
# tour replayed under a virtual display, with its screenshots in a folder
# whose path it prints.
demo: build
	@bash examples/viewer/demo.sh $(BUILD)

# Further targets (bench, fuzz, docs, ...) live in mk/*.mk.
-include mk/*.mk

clean:
	rm -rf $(BUILD) build-*

# Lays out every C++ file as .clang-format says (the test suite checks it).
.PHONY: format
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

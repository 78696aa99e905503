# `make web-module`: the WebAssembly build. Configures the same CMake
# project with Emscripten (emcmake) into build-web/ and builds the ES module
# ztnav.js with ztnav.wasm, then lays out the npm package folder
# build-web/package/ (package.json named ztnav, the module, the .wasm, the
# TypeScript declarations, the README, the licence). The XML library's
# source, which the WebAssembly build compiles with the kits, is laid out
# once in build-web/deps/ (scripts/pugixml-source.sh). Debian's Emscripten
# finds its optimiser's parser (node-acorn) through NODE_PATH when the
# node on PATH is not Debian's.
WEB_BUILD ?= build-web
WEB_NODE_PATH ?= /usr/share/nodejs

.PHONY: web-module web-package-check web-smoke

web-module: deps
	@pugixml_dir=$$(bash scripts/pugixml-source.sh $(WEB_BUILD)/deps) && \
	  NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DZTNAV_PUGIXML_SOURCE_DIR=$$pugixml_dir $(WEB_CMAKE_FLAGS) >/dev/null
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j$(JOBS) --target ztnav_web
	@echo "npm package folder: $(abspath $(WEB_BUILD))/package"

# `make web-package-check`: `npm pack --dry-run` in the package folder
# lists what the package would hold.
web-package-check: web-module
	cd $(WEB_BUILD)/package && npm pack --dry-run

# `make web-smoke`: the module under Node.js (tests/web/module_smoke.mjs),
# compared number for number with the native replayer of the normal build.
web-smoke: build web-module
	node tests/web/module_smoke.mjs $(WEB_BUILD)/package $(BUILD)/tests/ztnav_replay_json

# The web viewer (examples/web) and its checks in a real browser:
#   make web        the site in build-web/site/: index.html, the page's
#                   scripts, the module (ztnav.js, ztnav.wasm, from
#                   `make web-module`) and the scene's assets, written by
#                   the native build from the desktop viewer's default scene
#   make web-demo   builds the site and serves it on 127.0.0.1:WEB_PORT
#                   (printing the address) until interrupted
#   make bench-web  the per-move cost of an examine drag through the
#                   JavaScript API against two JavaScript camera controls in
#                   the same page, and native Host/ExamineDrag, as a table
#                   (docs/performance.md)
# `make test` builds the site first: the browser tests (ctest web.browser)
# load it in headless Chromium. The npm packages they need (Playwright's
# driver and the bench's two controls) come from tests/browser's lock file
# through scripts/deps.sh.
WEB_BUILD ?= build-web
WEB_SITE  ?= $(WEB_BUILD)/site
WEB_PORT  ?= 8080
WEB_BENCH_SITE ?= $(WEB_BUILD)/bench-site
WEB_BENCH_ROUNDS ?= 15
WEB_BENCH_MOVES ?= 2000

.PHONY: web web-demo bench-web

web: web-module configure
	cmake --build $(BUILD) -j$(JOBS) --target ztnav-web-scene
	rm -rf $(WEB_SITE)
	mkdir -p $(WEB_SITE)/js $(WEB_SITE)/assets
	cp examples/web/index.html examples/web/style.css $(WEB_SITE)/
	cp examples/web/js/*.js $(WEB_SITE)/js/
	cp $(WEB_BUILD)/package/ztnav.js $(WEB_BUILD)/package/ztnav.wasm $(WEB_SITE)/
	$(BUILD)/examples/web/ztnav-web-scene $(WEB_SITE)/assets
	@echo "web viewer: $(abspath $(WEB_SITE))/index.html"

web-demo: web
	node examples/web/serve.mjs $(WEB_SITE) $(WEB_PORT)

test: web

# The bench page with its copies of the module and of the two controls.
bench-web: web-module
	rm -rf $(WEB_BENCH_SITE)
	mkdir -p $(WEB_BENCH_SITE)/vendor
	cp bench/web/index.html bench/web/bench.js $(WEB_BENCH_SITE)/
	cp $(WEB_BUILD)/package/ztnav.js $(WEB_BUILD)/package/ztnav.wasm $(WEB_BENCH_SITE)/
	cp tests/browser/node_modules/three/build/three.module.js \
	   tests/browser/node_modules/three/build/three.core.js \
	   tests/browser/node_modules/three/examples/jsm/controls/OrbitControls.js \
	   tests/browser/node_modules/camera-controls/dist/camera-controls.module.js \
	   $(WEB_BENCH_SITE)/vendor/
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZTNAV_BUILD_TESTS=OFF -DZTNAV_BUILD_EXAMPLES=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target ztnav_bench
	$(BENCH_BUILD)/bench/ztnav_bench --benchmark_filter='^Host/ExamineDrag$$' \
	    --benchmark_repetitions=5 --benchmark_min_time=0.2 \
	    --benchmark_out=$(WEB_BUILD)/bench-native.json --benchmark_out_format=json >/dev/null
	node bench/web/run.mjs $(WEB_BENCH_SITE) $(WEB_BUILD)/bench-native.json \
	    $(WEB_BENCH_ROUNDS) $(WEB_BENCH_MOVES)

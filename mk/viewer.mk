# The API reference: `make docs` builds it from the public headers with
# Doxygen into $(BUILD)/docs/html and fails on any warning (an exported
# class or operation without its description, a broken reference).

DOCS_OUT ?= $(BUILD)/docs

.PHONY: docs
docs: deps
	@mkdir -p $(DOCS_OUT)
	ZTNAV_DOCS_OUT=$(abspath $(DOCS_OUT)) doxygen docs/Doxyfile
	@echo "API reference: $(abspath $(DOCS_OUT))/html/index.html"

# `make viewer-memory`: the reference viewer's time and peak resident memory
# reading a generated STL of VIEWER_MEMORY_PARTS x 8000 triangles (600: 4.8
# million); fails above VIEWER_MEMORY_LIMIT_MB. The figures are in
# docs/integration.md (the reference viewer).
VIEWER_MEMORY_PARTS ?= 600
VIEWER_MEMORY_LIMIT_MB ?= 1536

.PHONY: viewer-memory
viewer-memory: build
	@sh examples/viewer/check/measure_memory.sh $(BUILD) $(VIEWER_MEMORY_PARTS) $(VIEWER_MEMORY_LIMIT_MB)

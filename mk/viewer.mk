# The API reference: `make docs` builds it from the public headers with
# Doxygen into $(BUILD)/docs/html and fails on any warning (an exported
# class or operation without its description, a broken reference).

DOCS_OUT ?= $(BUILD)/docs

.PHONY: docs
docs: deps
	@mkdir -p $(DOCS_OUT)
	ZTNAV_DOCS_OUT=$(abspath $(DOCS_OUT)) doxygen docs/Doxyfile
	@echo "API reference: $(abspath $(DOCS_OUT))/html/index.html"

# Robustness checks:
#   make fuzz       builds the fuzz targets with clang under AddressSanitizer
#                   and UndefinedBehaviorSanitizer in build-fuzz and runs each
#                   for FUZZ_SECONDS (default 60); non-zero exit on any
#                   finding, prints each target's execution count
#   make test-asan  the whole test suite built with ASan + UBSan in build-asan
#   make test-tsan  the whole test suite built with ThreadSanitizer in
#                   build-tsan: above all concurrent_navigators_test, whose
#                   navigators run on eight threads at once; any report fails
#   make memcheck   valgrind memcheck over every unit-test executable of the
#                   normal build ($(BUILD)); an error or a leak fails
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= xml binary events api
FUZZ_CXX     ?= clang++-14
ASAN_BUILD   ?= build-asan
SANITIZE     ?= address,undefined
TSAN_BUILD   ?= build-tsan

.PHONY: fuzz fuzz-build test-asan test-tsan memcheck

fuzz-build: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The install tests (install.*) build uninstrumented hosts, against the
# installed instrumented libraries, which cannot load without the sanitizer
# runtime, or against libraries they build themselves; they run in the
# normal build only.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZTNAV_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -E '^install\.'

# Optimised, as ThreadSanitizer advises; the install tests stay out for the
# reason above. A report fails the test it happens in (halt_on_error stops
# it there).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZTNAV_SANITIZE=thread \
	    -DZTNAV_BUILD_EXAMPLES=OFF -DZTNAV_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j$(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	    ctest --test-dir $(TSAN_BUILD) --output-on-failure -j$(JOBS) -E '^install\.'

memcheck: build
	bash scripts/memcheck.sh $(BUILD) $(JOBS)

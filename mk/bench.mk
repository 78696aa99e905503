# `make bench`: builds the benchmarks in Release in build-bench, runs them
# and prints the table (benchmark, ns per event, fastest repetition,
# allocations per event, ratio to the floor, goal); the full results go to
# build-bench/bench.json. Each benchmark runs BENCH_REPETITIONS times, the
# repetitions of all benchmarks interleaved at random so that a change of
# machine load hits them alike; the table shows the median and the fastest
# repetition, and the ratios compare fastest repetitions (interference only
# adds time). BENCH_FLAGS adds Google Benchmark flags, e.g.
#   make bench BENCH_FLAGS=--benchmark_filter=Host/
BENCH_BUILD ?= build-bench
BENCH_REPETITIONS ?= 9
BENCH_MIN_TIME ?= 0.2
BENCH_FLAGS ?=

.PHONY: bench

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZTNAV_BUILD_TESTS=OFF -DZTNAV_BUILD_EXAMPLES=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target ztnav_bench
	$(BENCH_BUILD)/bench/ztnav_bench \
	    --benchmark_repetitions=$(BENCH_REPETITIONS) \
	    --benchmark_min_time=$(BENCH_MIN_TIME) \
	    --benchmark_min_warmup_time=0.05 \
	    --benchmark_enable_random_interleaving=true \
	    --benchmark_out=$(BENCH_BUILD)/bench.json --benchmark_out_format=json \
	    $(BENCH_FLAGS)

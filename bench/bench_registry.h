// Registration of the benchmark families, in the order of the table.
#ifndef ZTNAV_BENCH_BENCH_REGISTRY_H
#define ZTNAV_BENCH_BENCH_REGISTRY_H

namespace ztbench {

void RegisterFloorBenchmarks();
void RegisterHostBenchmarks();
void RegisterEngineBenchmarks();
void RegisterRecordsBenchmarks();

}  // namespace ztbench

#endif

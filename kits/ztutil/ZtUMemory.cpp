/*
 * Forwards raw allocation to malloc and free, and the start-up and shut-down calls to one
 * file-local component that allocation never consults.
 */
#include "ztutil/ZtUMemory.h"

#include <cstdlib>

#include "ztutil/ZtUComponent.h"

namespace {
ZtUComponent s_component;
}

// malloc(0) may return null, which callers would take for exhaustion.
void* ZtUMemory::Alloc(size_t size) { return std::malloc(size ? size : 1); }

void ZtUMemory::Dealloc(void* block) { std::free(block); }

void ZtUMemory::Initialise() { s_component.Initialise("ZtUMemory", "kits/ztutil/ZtUMemory"); }

void ZtUMemory::Terminate() { s_component.Terminate(); }

int ZtUMemory::IsInitialised() { return s_component.IsInitialised(); }

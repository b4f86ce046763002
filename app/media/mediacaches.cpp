/*
 * Keeps the installed disk cache as a plain pointer it never deletes, so the cache must outlive
 * its use here.
 */
#include "mediacaches.h"

#include "media/imagememory.h"

namespace {
marovelle::MediaDiskCache* installedDiskCache = nullptr;
}

void MediaCaches::install(marovelle::MediaDiskCache* diskCache)
{
    installedDiskCache = diskCache;
}

marovelle::MediaDiskCache* MediaCaches::diskCache()
{
    return installedDiskCache;
}

marovelle::ImageMemory& MediaCaches::memory()
{
    return marovelle::ImageMemory::shared();
}

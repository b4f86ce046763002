#pragma once

namespace marovelle {
class MediaDiskCache;
class ImageMemory;
} // namespace marovelle

// The process-wide media caches that every remote picture on screen goes through. The app's entry creates
// the disk cache (it needs the network) and installs it before the first screen loads; the memory cache is
// the core's own shared one.
class MediaCaches {
public:
    static void install(marovelle::MediaDiskCache* diskCache);
    // Null until installed.
    static marovelle::MediaDiskCache* diskCache();
    static marovelle::ImageMemory& memory();

    MediaCaches() = delete;
};

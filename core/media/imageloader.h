#pragma once

#include "mediaerror.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace marovelle {

class CancelScope;
class ImageMemory;
class MediaDiskCache;

// Loads the picture of one remote URL for one image item on screen: the memory cache first, then the disk
// cache (which downloads once), then a decode on the thread pool, after which the picture goes into memory.
//
// A picture already in memory is there synchronously, in the same call that sets the source, so an item
// draws it in its first frame. Setting another source cancels the running load, and a load that finishes
// after it was superseded never writes its result (a stale picture never replaces a newer one). While a new
// load runs, the previous picture stays (phase and image unchanged); an empty source shows Empty at once.
// Failures are not reported anywhere: the item shows its own failure look. GUI thread only.
class ImageLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)

public:
    // Empty: no source, or nothing loaded yet. Success: image() holds the picture. Failure: see error().
    enum class Phase { Empty, Success, Failure };
    Q_ENUM(Phase)

    ImageLoader(MediaDiskCache& cache, ImageMemory& memory, QObject* parent = nullptr);
    ~ImageLoader() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    // The pixel size the picture is decoded to fit within (aspect kept, never enlarged); empty: its full
    // size. Set before the source: it takes effect with the next load.
    QSize fit() const { return m_fit; }
    void setFit(QSize fit) { m_fit = fit; }
    Phase phase() const { return m_phase; }
    QImage image() const { return m_image; }
    // Why the last load failed (Failure phase only): MediaError::Code::CannotDecode for bytes that are no
    // picture, else the disk cache's error.
    std::optional<MediaError> error() const { return m_error; }

    // Loads the current source again (an item that comes back on screen after a failure). Does nothing
    // while a load runs or when the picture is shown already.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void sourceChanged();
    void phaseChanged();
    void imageChanged();

private:
    void start();
    QCoro::Task<> load(QUrl url, QSize fit, quint64 generation);
    void setPhase(Phase phase, const QImage& image, std::optional<MediaError> error);

    MediaDiskCache& m_cache;
    ImageMemory& m_memory;
    QUrl m_source;
    QSize m_fit;
    Phase m_phase = Phase::Empty;
    QImage m_image;
    std::optional<MediaError> m_error;
    bool m_loading = false;
    quint64 m_generation = 0;
    std::unique_ptr<CancelScope> m_scope;
};

// Decodes picture bytes into a ready-to-draw image (orientation applied, converted to the format the
// scene graph uploads without conversion), scaled down while decoding to fit within `fit` (upright, in
// pixels) when given. A null image when the bytes are no picture. Thread-safe.
QImage decodePicture(const QByteArray& bytes, QSize fit = {});

} // namespace marovelle

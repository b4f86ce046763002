#pragma once

#include "chat/chatcomposerstate.h"

#include <QVariantList>

namespace marovelle {

class InternalChatViewModel;

// The internal chat's composer on the kit's: besides what the kit's composer does, the mention pop-up's
// candidates, the tag action, pasted pictures and whether the file chooser is open. The chat screen owns one
// per open chat and hands it to the composer.
class InternalComposerState : public marovelle::ChatComposerState { // qualified for the QML type registrar
    Q_OBJECT
    Q_PROPERTY(bool importing READ importing WRITE setImporting NOTIFY importingChanged)
    // InternalChatMember values of the first 5 candidates for the mention being typed; empty: no pop-up.
    Q_PROPERTY(QVariantList mentionCandidates READ mentionCandidates NOTIFY candidatesChanged)
    Q_PROPERTY(bool offersTag READ offersTag NOTIFY chatStateChanged)

public:
    explicit InternalComposerState(QObject* parent = nullptr);

    bool importing() const { return m_importing; }
    void setImporting(bool importing);
    QVariantList mentionCandidates() const;
    bool offersTag() const;

    // The colleague of the pop-up with that user id.
    Q_INVOKABLE void pick(const QString& userId);
    // "Tag đồng nghiệp (@)".
    Q_INVOKABLE void tag();
    Q_INVOKABLE bool clipboardHasImages() const;
    // "Dán ảnh từ clipboard".
    Q_INVOKABLE void pasteImages();

Q_SIGNALS:
    void importingChanged();
    void candidatesChanged();
    void chatStateChanged();

private:
    InternalChatViewModel* internalChat() const;

    bool m_importing = false;
};

} // namespace marovelle

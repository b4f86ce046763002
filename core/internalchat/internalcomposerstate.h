#pragma once

#include "chat/chatcomposerstate.h"

#include <QMap>
#include <QVariantList>
#include <QVariantMap>

namespace marovelle {

class InternalChatViewModel;

// The internal chat's composer on the kit's: besides the draft, focus and reply bar, the mentions picked since
// the last send and the pop-up's candidates, the tag action, pasted pictures, the picked photos and whether
// the file chooser is open. A failed text comes back with the colleagues it mentions, to be sent again from
// here. The chat screen owns one per open chat and hands it to the composer.
class InternalComposerState : public marovelle::ChatComposerState { // qualified for the QML type registrar
    Q_OBJECT
    Q_PROPERTY(marovelle::InternalChatViewModel* chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(bool importing READ importing WRITE setImporting NOTIFY importingChanged)
    // Local picture files; a non-empty pick is sent as one image message (the first 10), then the list empties.
    Q_PROPERTY(QList<QUrl> photoItems READ photoItems WRITE setPhotoItems NOTIFY photoItemsChanged)
    // User id to the name inserted after "@": a lookup whose keys are data, not a record.
    Q_PROPERTY(QVariantMap pendingMentions READ pendingMentionMap NOTIFY pendingMentionsChanged)
    // InternalChatMember values of the first 5 candidates for the mention being typed; empty: no pop-up.
    Q_PROPERTY(QVariantList mentionCandidates READ mentionCandidates NOTIFY candidatesChanged)
    Q_PROPERTY(bool offersTag READ offersTag NOTIFY chatStateChanged)

public:
    explicit InternalComposerState(QObject* parent = nullptr);

    InternalChatViewModel* chat() const;
    void setChat(InternalChatViewModel* chat);
    bool importing() const { return m_importing; }
    void setImporting(bool importing);
    const QList<QUrl>& photoItems() const { return m_photoItems; }
    void setPhotoItems(const QList<QUrl>& items);
    const QMap<QString, QString>& pendingMentions() const { return m_pending; }
    QVariantMap pendingMentionMap() const;
    QVariantList mentionCandidates() const;
    bool offersTag() const;

    // The colleague of the pop-up with that user id.
    Q_INVOKABLE void pick(const QString& userId);
    // "Tag đồng nghiệp (@)".
    Q_INVOKABLE void tag();
    Q_INVOKABLE bool clipboardHasImages() const;
    // "Dán ảnh từ clipboard".
    Q_INVOKABLE void pasteImages();
    // The first 10 become photoItems.
    void choosePhotos(const QList<QUrl>& files) override;

Q_SIGNALS:
    void importingChanged();
    void photoItemsChanged();
    void pendingMentionsChanged();
    void candidatesChanged();
    void chatStateChanged();

protected:
    std::function<QCoro::Task<bool>()> sendOf(const QString& text) override;
    bool givesBackOnFailure() const override { return true; }
    ReplyTexts replyTexts() const override;

private:
    void setPending(QMap<QString, QString> pending);
    void sendPhotos(QList<QUrl> items);

    bool m_importing = false;
    QList<QUrl> m_photoItems;
    QMap<QString, QString> m_pending;
};

} // namespace marovelle

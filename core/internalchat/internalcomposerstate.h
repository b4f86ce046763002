#pragma once

#include "foundation/loadstate.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace marovelle {

class InternalChatViewModel;

// The state that the internal chat screen shares with its composer: the draft, the mentions picked since
// the last send, the text field's focus, the picked photos and whether the file chooser is open. The chat
// screen owns one per open chat and hands it to the composer; the message list sets the focus when the member
// replies. Sending, uploading and the mention search are the chat model's; this object turns the composer's
// gestures into them.
class InternalComposerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::InternalChatViewModel* chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool importing READ importing WRITE setImporting NOTIFY importingChanged)
    // Local picture files; a non-empty pick is sent as one image message (the first 10), then the list empties.
    Q_PROPERTY(QList<QUrl> photoItems READ photoItems WRITE setPhotoItems NOTIFY photoItemsChanged)
    // User id to the name inserted after "@": a lookup whose keys are data, not a record.
    Q_PROPERTY(QVariantMap pendingMentions READ pendingMentionMap NOTIFY pendingMentionsChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    // InternalChatMember values of the first 5 candidates for the mention being typed; empty: no pop-up.
    Q_PROPERTY(QVariantList mentionCandidates READ mentionCandidates NOTIFY candidatesChanged)
    Q_PROPERTY(bool offersTag READ offersTag NOTIFY chatStateChanged)
    // The reply banner: "Đang trả lời " + the author's name, and the quoted message's preview.
    Q_PROPERTY(bool replying READ replying NOTIFY chatStateChanged)
    Q_PROPERTY(QString replyTitle READ replyTitle NOTIFY chatStateChanged)
    Q_PROPERTY(QString replyPreview READ replyPreview NOTIFY chatStateChanged)

public:
    explicit InternalComposerState(QObject* parent = nullptr);
    ~InternalComposerState() override;

    InternalChatViewModel* chat() const { return m_chat; }
    void setChat(InternalChatViewModel* chat);
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool importing() const { return m_importing; }
    void setImporting(bool importing);
    const QList<QUrl>& photoItems() const { return m_photoItems; }
    void setPhotoItems(const QList<QUrl>& items);
    const QMap<QString, QString>& pendingMentions() const { return m_pending; }
    QVariantMap pendingMentionMap() const;
    bool canSend() const;
    QVariantList mentionCandidates() const;
    bool offersTag() const;
    bool replying() const;
    QString replyTitle() const;
    QString replyPreview() const;

    // The colleague of the pop-up with that user id.
    Q_INVOKABLE void pick(const QString& userId);
    // "Tag đồng nghiệp (@)".
    Q_INVOKABLE void tag();
    // Empties the field and the picked mentions at once and sends; a send that fails (or is refused while
    // another runs) puts the text and its picked mentions back, so that a retry sends what the first try did.
    Q_INVOKABLE void sendDraft();
    Q_INVOKABLE bool clipboardHasImages() const;
    // "Dán ảnh từ clipboard".
    Q_INVOKABLE void pasteImages();
    // The photo picker's choice: the first 10 become photoItems.
    Q_INVOKABLE void choosePhotos(const QList<QUrl>& files);

Q_SIGNALS:
    void chatChanged();
    void draftChanged();
    void focusedChanged();
    void importingChanged();
    void photoItemsChanged();
    void pendingMentionsChanged();
    void candidatesChanged();
    void chatStateChanged();

private:
    void setPending(QMap<QString, QString> pending);
    void sendPhotos(QList<QUrl> items);

    QPointer<InternalChatViewModel> m_chat;
    QString m_draft;
    bool m_focused = false;
    bool m_importing = false;
    QList<QUrl> m_photoItems;
    QMap<QString, QString> m_pending;
    QList<QMetaObject::Connection> m_chatConnections;
    // Ends the composer's sends as a cancellation once the composer is gone, so they never write to it then.
    LoadState m_work;
};

} // namespace marovelle

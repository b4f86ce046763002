#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace marovelle {

class ChatModelBase;
class SendProgress;

// What a chat screen's composer shows and does, alike in both chats: the draft, the text field's focus,
// whether the draft can go, the reply bar and the send. The chat's model sends; each chat derives and says
// how a text and picked photos reach its model, what the reply bar shows, and whether a failed text comes
// back into the composer. The screen makes one per open chat; the message list sets the focus when the
// member replies.
class ChatComposerState : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("chat/sendprogress.h")
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    // The reply bar: "Đang trả lời " + whom, and the quoted message's preview; empty while not replying.
    Q_PROPERTY(bool replying READ replying NOTIFY replyChanged)
    Q_PROPERTY(QString replyTitle READ replyTitle NOTIFY replyChanged)
    Q_PROPERTY(QString replyPreview READ replyPreview NOTIFY replyChanged)
    // The chat's sends in flight and the upload's share; null before the chat is there.
    Q_PROPERTY(marovelle::SendProgress* sending READ sending NOTIFY chatChanged)

public:
    explicit ChatComposerState(QObject* parent = nullptr);
    ~ChatComposerState() override;

    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool canSend() const;
    bool replying() const;
    QString replyTitle() const { return replying() ? replyTexts().title : QString(); }
    QString replyPreview() const { return replying() ? replyTexts().preview : QString(); }
    SendProgress* sending() const;

    // Sends the trimmed draft, empties the field at once and keeps the focus in it; a blank draft or one
    // without a chat stays. A failed send puts the text back over whatever was typed since, where the chat
    // wants it.
    Q_INVOKABLE void sendDraft();
    // The photo picker's choice.
    Q_INVOKABLE virtual void choosePhotos(const QList<QUrl>& files) = 0;

Q_SIGNALS:
    void draftChanged();
    void focusedChanged();
    void replyChanged();
    void chatChanged();

protected:
    struct ReplyTexts {
        QString title;
        QString preview;
    };

    // The chat's model the composer sends to (null: none); its reply shows in the bar.
    void watch(ChatModelBase* chat);
    ChatModelBase* chatModel() const { return m_chat; }
    // Starts work of the member's where the chat runs it: to its end, even after the screen closed.
    void launch(std::function<QCoro::Task<>()> work) const;

    // The send of the trimmed text, made as the member sends: it takes along at once what goes with the text
    // (the composer empties that too) and ends with whether the chat stored the message. It may end after
    // the composer is gone.
    virtual std::function<QCoro::Task<bool>()> sendOf(const QString& text) = 0;
    // Whether a failed text comes back into the draft (else the failed message is retried from the list).
    virtual bool givesBackOnFailure() const { return false; }
    // Asked only while replying.
    virtual ReplyTexts replyTexts() const = 0;

    // A picked photo file read and re-encoded for sending, off the GUI thread; empty when it cannot be read.
    static QCoro::Task<QByteArray> shrunkPhoto(QUrl file);

private:
    QPointer<ChatModelBase> m_chat;
    QMetaObject::Connection m_replyConnection;
    QString m_draft;
    bool m_focused = false;
};

} // namespace marovelle

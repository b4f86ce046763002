#pragma once

#include "invoicelinemodel.h"
#include "misaservice.h"

#include "foundation/cancellation.h"

#include <QObject>

#include <optional>

namespace marovelle {

// The MISA invoice sheet of one conversation: the channel, the catalogue search, the lines, the buyer, the
// tax-code lookup and one idempotent submit. The request id changes only after a reply, so a submit repeated
// after a failure carries the failed one's id; once an invoice is made, the model submits no more. Setting a
// property loads nothing: the screen calls the operations. Each operation is a coroutine (tests await it);
// the start* invokables launch it in the model's scope, which ends with the model. Derived values
// (suggestions, totals, blocker) are computed on read and announced when one of their inputs changes.
class InvoiceViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::InvoiceLineModel* lines READ lineModel CONSTANT)
    Q_PROPERTY(QString itemSearch READ itemSearch WRITE setItemSearch NOTIFY itemSearchChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLookingUp READ isLookingUp NOTIFY isLookingUpChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString blocker READ blockerText NOTIFY submitStateChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY submitStateChanged)

public:
    struct LookupHint {
        QString text;
        bool warning = false;
        bool operator==(const LookupHint&) const = default;
    };

    static constexpr int suggestionLimit = 30;

    InvoiceViewModel(MisaService& service, QString conversationID, std::optional<QString> customerID,
                     const QString& buyerName, const QString& email, const QString& phone, QObject* parent = nullptr);
    ~InvoiceViewModel() override;

    const QString& conversationID() const { return m_conversationID; }
    const std::optional<QString>& customerID() const { return m_customerID; }

    const QList<MisaChannel>& channels() const { return m_channels; }
    const std::optional<QString>& channelID() const { return m_channelID; }
    void setChannelID(std::optional<QString> id);
    const QList<MisaItem>& items() const { return m_items; }
    const QString& itemSearch() const { return m_itemSearch; }
    void setItemSearch(const QString& text);
    const InvoiceBuyer& buyer() const { return m_buyer; }
    void setBuyer(const InvoiceBuyer& buyer);
    const QList<InvoiceLine>& lines() const { return m_lines.rows(); }
    InvoiceLineModel* lineModel() { return &m_lines; }
    bool isLoading() const { return m_isLoading; }
    bool isLookingUp() const { return m_isLookingUp; }
    bool isSubmitting() const { return m_isSubmitting; }
    const std::optional<LookupHint>& lookupHint() const { return m_lookupHint; }
    const std::optional<InvoiceResult>& result() const { return m_result; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    const QString& requestID() const { return m_requestID; }

    // At most 30 catalogue items whose folded name or code holds the folded, trimmed search.
    QList<MisaItem> filteredItems() const;
    InvoiceTotals totals() const;
    bool hasMixedVAT() const;
    bool validTaxID() const { return isValidTaxID(m_buyer.taxId); }
    std::optional<QString> blocker() const;
    QString blockerText() const { return blocker().value_or(QString()); }
    bool canSubmit() const { return !blocker() && !m_isSubmitting && !m_result; }
    // 10 digits, optionally 3 more with or without one hyphen; blanks around are ignored.
    static bool isValidTaxID(const QString& text);

    void add(const MisaItem& item);
    Q_INVOKABLE void setQuantity(const QString& id, double quantity);
    Q_INVOKABLE void setUnitPrice(const QString& id, double price);
    Q_INVOKABLE void remove(const QString& id);

    QCoro::Task<> load();
    QCoro::Task<> lookupTaxCode();
    QCoro::Task<> submit();
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startLookupTaxCode();
    Q_INVOKABLE void startSubmit();

Q_SIGNALS:
    void channelsChanged();
    void channelIDChanged();
    void itemsChanged();
    void itemSearchChanged();
    void filteredItemsChanged();
    void buyerChanged();
    void linesChanged(); // also the totals and the mixed-rate flag
    void isLoadingChanged();
    void isLookingUpChanged();
    void isSubmittingChanged();
    void lookupHintChanged();
    void resultChanged();
    void errorMessageChanged();
    void submitStateChanged(); // blocker and canSubmit

private:
    struct FoldedItem {
        QString name;
        QString code;
    };

    void setChannels(QList<MisaChannel> channels);
    void setItems(QList<MisaItem> items);
    void setLines(const QList<InvoiceLine>& lines);
    void setLoading(bool loading);
    void setLookingUp(bool lookingUp);
    void setSubmitting(bool submitting);
    void setLookupHint(std::optional<LookupHint> hint);
    void setResult(InvoiceResult result);
    void setErrorMessage(std::optional<QString> message);

    MisaService& m_service;
    const QString m_conversationID;
    const std::optional<QString> m_customerID;
    QList<MisaChannel> m_channels;
    std::optional<QString> m_channelID;
    QList<MisaItem> m_items;
    QList<FoldedItem> m_folded; // m_items folded once when the catalogue arrives, for every keystroke after
    QString m_itemSearch;
    InvoiceBuyer m_buyer;
    InvoiceLineModel m_lines;
    bool m_isLoading = false;
    bool m_isLookingUp = false;
    bool m_isSubmitting = false;
    std::optional<LookupHint> m_lookupHint;
    std::optional<InvoiceResult> m_result;
    std::optional<QString> m_errorMessage;
    QString m_requestID;
    CancelScope m_scope;
};

} // namespace marovelle

#pragma once

#include "invoicelinemodel.h"
#include "misaservice.h"

#include "foundation/loadstate.h"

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
    // The screen side (invoiceviewmodelscreen.cpp): the records as plain maps and the buyer field by field.
    Q_PROPERTY(QVariantList channels READ channelEntries NOTIFY channelsChanged)
    Q_PROPERTY(QString channelId READ channelIdText WRITE setChannelIdText NOTIFY channelIDChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList filteredItems READ filteredItemEntries NOTIFY filteredItemsChanged)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY filteredItemsChanged)
    Q_PROPERTY(QString buyerKind READ buyerKind WRITE setBuyerKind NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerName READ buyerName WRITE setBuyerName NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerEmail READ buyerEmail WRITE setBuyerEmail NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerPhone READ buyerPhone WRITE setBuyerPhone NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerIdCard READ buyerIdCard WRITE setBuyerIdCard NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerTaxId READ buyerTaxId WRITE setBuyerTaxId NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerCompanyName READ buyerCompanyName WRITE setBuyerCompanyName NOTIFY buyerChanged)
    Q_PROPERTY(QString buyerAddress READ buyerAddress WRITE setBuyerAddress NOTIFY buyerChanged)
    Q_PROPERTY(bool validTaxID READ validTaxID NOTIFY buyerChanged)
    Q_PROPERTY(bool hasLookupHint READ hasLookupHint NOTIFY lookupHintChanged)
    Q_PROPERTY(QString lookupHintText READ lookupHintText NOTIFY lookupHintChanged)
    Q_PROPERTY(bool lookupHintWarning READ lookupHintWarning NOTIFY lookupHintChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(bool hasMixedVAT READ hasMixedVAT NOTIFY linesChanged)
    Q_PROPERTY(double saleTotal READ saleTotal NOTIFY linesChanged)
    Q_PROPERTY(double vatTotal READ vatTotal NOTIFY linesChanged)
    Q_PROPERTY(double grandTotal READ grandTotal NOTIFY linesChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool resultDuplicate READ resultDuplicate NOTIFY resultChanged)
    Q_PROPERTY(bool resultHasTotal READ resultHasTotal NOTIFY resultChanged)
    Q_PROPERTY(double resultTotal READ resultTotal NOTIFY resultChanged)
    Q_PROPERTY(bool resultHasRefId READ resultHasRefId NOTIFY resultChanged)
    Q_PROPERTY(QString resultRefId READ resultRefId NOTIFY resultChanged)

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
    bool isLoading() const { return m_load.isBusy(); }
    bool isLookingUp() const { return m_lookup.isBusy(); }
    bool isSubmitting() const { return m_submitting.isBusy(); }
    const std::optional<LookupHint>& lookupHint() const { return m_lookupHint; }
    const std::optional<InvoiceResult>& result() const { return m_result; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    const QString& requestID() const { return m_requestID; }

    // At most 30 catalogue items whose folded name or code holds the folded, trimmed search.
    QList<MisaItem> filteredItems() const;
    InvoiceTotals totals() const;
    bool hasMixedVAT() const;
    bool validTaxID() const { return isValidTaxID(m_buyer.taxId); }
    std::optional<QString> blocker() const;
    QString blockerText() const { return blocker().value_or(QString()); }
    bool canSubmit() const { return !blocker() && !isSubmitting() && !m_result; }
    // 10 digits, optionally 3 more with or without one hyphen; blanks around are ignored.
    static bool isValidTaxID(const QString& text);

    void add(const MisaItem& item);
    Q_INVOKABLE void setQuantity(const QString& id, double quantity);
    Q_INVOKABLE void setUnitPrice(const QString& id, double price);
    Q_INVOKABLE void remove(const QString& id);

    // The screen side.
    QVariantList channelEntries() const;
    QString channelIdText() const { return m_channelID.value_or(QString()); }
    void setChannelIdText(const QString& id); // "" chooses none
    int itemCount() const { return int(m_items.size()); }
    QVariantList filteredItemEntries() const;
    bool noMatch() const;
    QString buyerKind() const { return InvoiceBuyer::kindText(m_buyer.type); }
    void setBuyerKind(const QString& kind); // an unknown kind changes nothing
    QString buyerName() const { return m_buyer.name; }
    void setBuyerName(const QString& text);
    QString buyerEmail() const { return m_buyer.email; }
    void setBuyerEmail(const QString& text);
    QString buyerPhone() const { return m_buyer.phone; }
    void setBuyerPhone(const QString& text);
    QString buyerIdCard() const { return m_buyer.idCard; }
    void setBuyerIdCard(const QString& text);
    QString buyerTaxId() const { return m_buyer.taxId; }
    void setBuyerTaxId(const QString& text);
    QString buyerCompanyName() const { return m_buyer.companyName; }
    void setBuyerCompanyName(const QString& text);
    QString buyerAddress() const { return m_buyer.address; }
    void setBuyerAddress(const QString& text);
    bool hasLookupHint() const { return m_lookupHint.has_value(); }
    QString lookupHintText() const { return m_lookupHint ? m_lookupHint->text : QString(); }
    bool lookupHintWarning() const { return m_lookupHint && m_lookupHint->warning; }
    int lineCount() const { return int(lines().size()); }
    double saleTotal() const { return totals().sale; }
    double vatTotal() const { return totals().vat; }
    double grandTotal() const { return totals().total; }
    bool hasResult() const { return m_result.has_value(); }
    bool resultDuplicate() const { return m_result && m_result->duplicate.value_or(false); }
    bool resultHasTotal() const { return m_result && m_result->invoice.totals && m_result->invoice.totals->total; }
    double resultTotal() const { return resultHasTotal() ? *m_result->invoice.totals->total : 0; }
    bool resultHasRefId() const { return m_result && m_result->invoice.misaRefId; }
    QString resultRefId() const { return m_result ? m_result->invoice.misaRefId.value_or(QString()) : QString(); }
    // A tapped search result: added (or its line raised by one), then the search emptied.
    Q_INVOKABLE void addItem(const QString& itemId);
    // A unit price as typed in the user's locale; text that does not read as a finite number changes nothing.
    Q_INVOKABLE void setUnitPriceText(const QString& lineId, const QString& text);
    Q_INVOKABLE static QString priceText(double price);
    Q_INVOKABLE static QString money(double amount);
    // A VAT rate without its fraction ("8.5" -> "8"); one beyond the 64-bit integer range in its shortest
    // decimal form, never through an undefined conversion.
    Q_INVOKABLE static QString vatRateText(double rate);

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
    void setLookupHint(std::optional<LookupHint> hint);
    void setResult(InvoiceResult result);
    void editBuyer(QString InvoiceBuyer::*field, const QString& text);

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
    std::optional<LookupHint> m_lookupHint;
    std::optional<InvoiceResult> m_result;
    QString m_requestID;
    LoadState m_lookup;     // busy is isLookingUp; a failure shows as the lookup's hint
    LoadState m_submitting; // busy is isSubmitting; the submit's failure shows as the sheet's error
    LoadState m_load;       // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle

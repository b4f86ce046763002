#pragma once

#include "invoiceformrecords.h"
#include "invoicelinemodel.h"
#include "misaservice.h"

#include "foundation/loadstate.h"

#include <QObject>

#include <optional>

namespace marovelle {

class InvoiceBuyerForm;
class InvoiceCatalogue;

// The MISA invoice sheet of one conversation: the channel, the catalogue search, the lines, the buyer, the
// tax-code lookup and one idempotent submit. The request id changes only after a reply, so a submit repeated
// after a failure carries the failed one's id; once an invoice is made, the model submits no more. Setting a
// property loads nothing: the screen calls the operations. Each operation is a coroutine (tests await it);
// the start* invokables launch it in the model's scope, which ends with the model. Derived values
// (suggestions, totals, blocker) are computed on read and announced when one of their inputs changes.
class InvoiceViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("invoices/invoicebuyerform.h")
    Q_MOC_INCLUDE("invoices/invoicecatalogue.h")
    Q_PROPERTY(marovelle::InvoiceLineModel* lines READ lineModel CONSTANT)
    Q_PROPERTY(marovelle::InvoiceCatalogue* catalogue READ catalogue CONSTANT)
    Q_PROPERTY(marovelle::InvoiceBuyerForm* buyer READ buyerForm CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString blocker READ blockerText NOTIFY submitStateChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY submitStateChanged)
    // MisaChannel values, in the service's order.
    Q_PROPERTY(QVariantList channels READ channelEntries NOTIFY channelsChanged)
    Q_PROPERTY(QString channelId READ channelIdText WRITE setChannelIdText NOTIFY channelIdChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(bool hasMixedVAT READ hasMixedVAT NOTIFY linesChanged)
    Q_PROPERTY(marovelle::InvoiceTotals totals READ totals NOTIFY linesChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(marovelle::InvoiceOutcome result READ outcome NOTIFY resultChanged)

public:
    using LookupHint = InvoiceLookupHint;

    static constexpr int suggestionLimit = 30;

    InvoiceViewModel(MisaService& service, QString conversationId, std::optional<QString> customerId,
                     const QString& buyerName, const QString& email, const QString& phone, QObject* parent = nullptr);
    ~InvoiceViewModel() override;

    const QString& conversationId() const { return m_conversationId; }
    const std::optional<QString>& customerId() const { return m_customerId; }

    const QList<MisaChannel>& channels() const { return m_channels; }
    const std::optional<QString>& channelId() const { return m_channelId; }
    void setChannelId(std::optional<QString> id);
    const QList<MisaItem>& items() const { return m_items; }
    const QString& itemSearch() const { return m_itemSearch; }
    void setItemSearch(const QString& text);
    const InvoiceBuyer& buyer() const { return m_buyer; }
    void setBuyer(const InvoiceBuyer& buyer);
    const QList<InvoiceLine>& lines() const { return m_lines.rows(); }
    InvoiceLineModel* lineModel() { return &m_lines; }
    InvoiceCatalogue* catalogue() const { return m_catalogue; }
    InvoiceBuyerForm* buyerForm() const { return m_buyerForm; }
    bool isLoading() const { return m_load.isBusy(); }
    bool isLookingUp() const { return m_lookup.isBusy(); }
    bool isSubmitting() const { return m_submitting.isBusy(); }
    const std::optional<LookupHint>& lookupHint() const { return m_lookupHint; }
    const std::optional<InvoiceResult>& result() const { return m_result; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    const QString& requestId() const { return m_requestId; }

    // At most 30 catalogue items whose folded name or code holds the folded, trimmed search.
    QList<MisaItem> filteredItems() const;
    InvoiceTotals totals() const;
    bool hasMixedVAT() const;
    bool validTaxId() const { return isValidTaxId(m_buyer.taxId); }
    std::optional<QString> blocker() const;
    // The highest unit price a line may carry: a shop's single item never costs 100 billion đồng, and below it
    // a line of 9999 stays exact in whole đồng. A line above it holds the invoice back (a typo such as a
    // price typed twice over must not reach MISA).
    static constexpr double maxUnitPrice = 99'999'999'999;
    // What the line's price field says under it: "" for a price that may be sent.
    Q_INVOKABLE static QString unitPriceProblem(double price);
    QString blockerText() const { return blocker().value_or(QString()); }
    bool canSubmit() const { return !blocker() && !isSubmitting() && !m_result; }
    // 10 digits, optionally 3 more with or without one hyphen; blanks around are ignored.
    static bool isValidTaxId(const QString& text);

    void add(const MisaItem& item);
    Q_INVOKABLE void setQuantity(const QString& id, double quantity);
    Q_INVOKABLE void setUnitPrice(const QString& id, double price);
    Q_INVOKABLE void remove(const QString& id);

    // The screen side (invoiceviewmodelscreen.cpp); the catalogue and the buyer have faces of their own.
    QVariantList channelEntries() const;
    QString channelIdText() const { return m_channelId.value_or(QString()); }
    void setChannelIdText(const QString& id); // "" chooses none
    int lineCount() const { return int(lines().size()); }
    bool hasResult() const { return m_result.has_value(); }
    InvoiceOutcome outcome() const { return m_result ? InvoiceOutcome::of(*m_result) : InvoiceOutcome(); }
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
    void channelIdChanged();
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

    MisaService& m_service;
    const QString m_conversationId;
    const std::optional<QString> m_customerId;
    QList<MisaChannel> m_channels;
    std::optional<QString> m_channelId;
    QList<MisaItem> m_items;
    QList<FoldedItem> m_folded; // m_items folded once when the catalogue arrives, for every keystroke after
    QString m_itemSearch;
    InvoiceBuyer m_buyer;
    InvoiceLineModel m_lines;
    std::optional<LookupHint> m_lookupHint;
    std::optional<InvoiceResult> m_result;
    QString m_requestId;
    InvoiceCatalogue* m_catalogue; // faces of the form, its children
    InvoiceBuyerForm* m_buyerForm;
    LoadState m_lookup;     // busy is isLookingUp; a failure shows as the lookup's hint
    LoadState m_submitting; // busy is isSubmitting; the submit's failure shows as the sheet's error
    LoadState m_load;       // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle

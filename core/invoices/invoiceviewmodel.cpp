/*
 * Holds one invoice from the catalogue load to the created result. load() fetches the channels,
 * settles on one and fetches its items; the member's edits and the tax-code lookup then change the
 * buyer and the lines through setters that signal only on a change, and submit() sends a snapshot
 * of it all. Load and submit report failures through the same error state, while a failed lookup
 * becomes a hint. The operations copy what they send before waiting, because the form stays
 * editable while a request runs.
 */
#include "invoiceviewmodel.h"

#include "invoicebuyerform.h"
#include "invoicecatalogue.h"

#include "foundation/trimming.h"
#include "formatting/format.h"
#include "formatting/graphemes.h"
#include "formatting/textfolding.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// One id stands for one intended invoice: it is made with the view model and replaced only after a
// successful submit.
QString newRequestId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isBlank(const QString& text)
{
    return trimSpacesAndTabs(text).isEmpty();
}

} // namespace

InvoiceViewModel::InvoiceViewModel(MisaService& service, QString conversationId, std::optional<QString> customerId,
                                   const QString& buyerName, const QString& email, const QString& phone,
                                   QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_conversationId(std::move(conversationId))
    , m_customerId(std::move(customerId))
    , m_requestId(newRequestId())
    , m_catalogue(new InvoiceCatalogue(*this))
    , m_buyerForm(new InvoiceBuyerForm(*this))
{
    // Both faces were created without a parent in the initializer list. From here this object owns
    // them, which fits the reference to it that each one keeps.
    m_catalogue->setParent(this);
    m_buyerForm->setParent(this);
    m_buyer.name = buyerName;
    m_buyer.email = email;
    m_buyer.phone = phone;
    connect(&m_load, &LoadState::busyChanged, this, &InvoiceViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &InvoiceViewModel::errorMessageChanged);
    connect(&m_lookup, &LoadState::busyChanged, this, &InvoiceViewModel::isLookingUpChanged);
    connect(&m_submitting, &LoadState::busyChanged, this, &InvoiceViewModel::isSubmittingChanged);
    connect(&m_submitting, &LoadState::busyChanged, this, &InvoiceViewModel::submitStateChanged);
}

InvoiceViewModel::~InvoiceViewModel() = default;

// --- Stored properties ---------------------------------------------------------------------------------

void InvoiceViewModel::setChannels(QList<MisaChannel> channels)
{
    if (channels == m_channels)
        return;
    m_channels = std::move(channels);
    Q_EMIT channelsChanged();
}

void InvoiceViewModel::setChannelId(std::optional<QString> id)
{
    if (id == m_channelId)
        return;
    m_channelId = std::move(id);
    Q_EMIT channelIdChanged();
    // blocker() depends on the channel, so the submit state may change with it.
    Q_EMIT submitStateChanged();
}

void InvoiceViewModel::setItems(QList<MisaItem> items)
{
    if (items == m_items)
        return;
    m_items = std::move(items);
    m_folded.clear();
    // The folded texts run parallel to m_items: the same index means the same item, and
    // filteredItems() relies on it. Both lists must be complete before the signals go out, since a
    // listener may read the matches at once. Folding here spares doing it for the whole catalogue
    // at each keystroke.
    m_folded.reserve(m_items.size());
    for (const MisaItem& item : std::as_const(m_items))
        m_folded.append({foldedForSearch(item.name), foldedForSearch(item.code.value_or(QString()))});
    Q_EMIT itemsChanged();
    Q_EMIT filteredItemsChanged();
}

void InvoiceViewModel::setItemSearch(const QString& text)
{
    if (text == m_itemSearch)
        return;
    m_itemSearch = text;
    Q_EMIT itemSearchChanged();
    Q_EMIT filteredItemsChanged();
}

void InvoiceViewModel::setBuyer(const InvoiceBuyer& buyer)
{
    if (buyer == m_buyer)
        return;
    m_buyer = buyer;
    Q_EMIT buyerChanged();
    Q_EMIT submitStateChanged();
}

void InvoiceViewModel::setLines(const QList<InvoiceLine>& lines)
{
    if (!m_lines.setRows(lines))
        return;
    Q_EMIT linesChanged();
    Q_EMIT submitStateChanged();
}

// Every lookup's outcome is announced, also the same hint again: the screen shows it anew.
void InvoiceViewModel::setLookupHint(std::optional<LookupHint> hint)
{
    m_lookupHint = std::move(hint);
    Q_EMIT lookupHintChanged();
}

void InvoiceViewModel::setResult(InvoiceResult result)
{
    if (m_result == result)
        return;
    m_result = std::move(result);
    Q_EMIT resultChanged();
    Q_EMIT submitStateChanged();
}

// --- Derived values ------------------------------------------------------------------------------------

QList<MisaItem> InvoiceViewModel::filteredItems() const
{
    const QString query = foldedForSearch(trimSpacesAndTabs(m_itemSearch));
    QList<MisaItem> matches;
    // A blank search gives no suggestions rather than the whole catalogue; an empty query would
    // otherwise match each item.
    if (query.isEmpty())
        return matches;
    // Stops at the limit, so the first matches in catalogue order are the ones shown; there is no
    // ranking.
    for (qsizetype i = 0; i < m_items.size() && matches.size() < suggestionLimit; ++i) {
        const FoldedItem& folded = m_folded.at(i);
        if (folded.name.contains(query) || folded.code.contains(query))
            matches.append(m_items.at(i));
    }
    return matches;
}

InvoiceTotals InvoiceViewModel::totals() const
{
    InvoiceTotals totals;
    for (const InvoiceLine& line : lines()) {
        // Rounding happens per line, before adding, and the VAT is cut to a whole number. 3 × 3336
        // at 8 % gives an amount of 10008 and a VAT of 800, cut from 800.64; two such lines carry
        // 1600, not the 1601 that cutting their sum would give.
        const double amount = std::round(line.quantity * line.unitPrice); // halves away from zero
        totals.sale += amount;
        totals.vat += std::trunc(line.vatRate * amount / 100);
    }
    totals.total = totals.sale + totals.vat;
    return totals;
}

bool InvoiceViewModel::hasMixedVAT() const
{
    // Rates are compared exactly, and an invoice with no line or one line is not mixed.
    QSet<double> rates;
    for (const InvoiceLine& line : lines())
        rates.insert(line.vatRate);
    return rates.size() > 1;
}

bool InvoiceViewModel::isValidTaxId(const QString& text)
{
    // Ten digits, or ten and three more with or without a hyphen: 0123456789, 0123456789001 and
    // 0123456789-001 match, twelve digits do not.
    static const QRegularExpression pattern(u"^\\d{10}(-?\\d{3})?$"_s);
    return pattern.match(trimSpacesAndTabs(text)).hasMatch();
}

// Returns the first broken rule in a fixed order, so the member sees one problem at a time;
// nullopt means that none is broken. The buyer's kind decides which rules count: a personal buyer
// needs no tax code or company name, and the card number matters for a personal buyer alone.
std::optional<QString> InvoiceViewModel::blocker() const
{
    const bool personal = m_buyer.type == InvoiceBuyer::Kind::Personal;
    if (!m_channelId)
        return u"Chưa có kênh MISA đang hoạt động"_s;
    if (isBlank(m_buyer.name))
        return u"Nhập tên người mua"_s;
    // Only the length, in characters as the user sees them (a pasted text may come decomposed): the card
    // number is neither trimmed nor checked for digits.
    if (personal && !m_buyer.idCard.isEmpty() && graphemes::count(m_buyer.idCard) != 12)
        return u"CCCD phải đủ 12 số (hoặc để trống)"_s;
    if (!personal && !isValidTaxId(m_buyer.taxId))
        return u"Mã số thuế phải gồm 10 hoặc 13 số"_s;
    if (!personal && isBlank(m_buyer.companyName))
        return u"Nhập tên đơn vị"_s;
    if (lines().isEmpty())
        return u"Chọn ít nhất 1 hàng hóa"_s;
    if (hasMixedVAT())
        return u"Các dòng phải cùng thuế suất GTGT"_s;
    for (const InvoiceLine& line : lines()) {
        // setQuantity() removes a line at zero or less, so this is a second guard on the stored
        // lines.
        if (line.quantity <= 0)
            return u"Số lượng phải lớn hơn 0"_s;
    }
    for (const InvoiceLine& line : lines()) {
        if (const QString problem = unitPriceProblem(line.unitPrice); !problem.isEmpty())
            return problem;
    }
    return std::nullopt;
}

QString InvoiceViewModel::unitPriceProblem(double price)
{
    // A price equal to the maximum passes; an empty text means no problem.
    return price > maxUnitPrice ? u"Đơn giá tối đa "_s + Format::money(maxUnitPrice) : QString();
}

// --- Lines ---------------------------------------------------------------------------------------------

void InvoiceViewModel::add(const MisaItem& item)
{
    // The change is made on a copy, which setLines() then compares with the rows it holds and
    // announces once.
    QList<InvoiceLine> lines = this->lines();
    for (InvoiceLine& line : lines) {
        if (line.id == item.id) {
            line.quantity += 1; // the line keeps its own price, also a changed one
            setLines(lines);
            return;
        }
    }
    lines.append({item.id, item.code.value_or(QString()), item.name, item.unit.value_or(QString()), 1, item.price,
                  item.vatRate});
    setLines(lines);
}

void InvoiceViewModel::setQuantity(const QString& id, double quantity)
{
    // An infinite or NaN quantity would make the totals meaningless and the invoice unsendable.
    if (!std::isfinite(quantity))
        return;
    QList<InvoiceLine> lines = this->lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].id != id)
            continue;
        // Zero or less takes the line out. The return below ends the loop, so it does not go on
        // over shifted indexes.
        if (quantity <= 0)
            lines.removeAt(i);
        else
            lines[i].quantity = quantity;
        setLines(lines);
        return;
    }
}

// A finite price above the maximum is stored as given, and blocker() reports it, so the member can
// see and correct it.
void InvoiceViewModel::setUnitPrice(const QString& id, double price)
{
    QList<InvoiceLine> lines = this->lines();
    for (InvoiceLine& line : lines) {
        if (line.id != id)
            continue;
        // Negative, NaN and infinite prices all become 0: an infinite one would make the totals infinite.
        line.unitPrice = std::isfinite(price) && price >= 0 ? price : 0;
        setLines(lines);
        return;
    }
}

void InvoiceViewModel::remove(const QString& id)
{
    QList<InvoiceLine> lines = this->lines();
    lines.removeIf([&id](const InvoiceLine& line) { return line.id == id; });
    setLines(lines);
}

// --- Operations ----------------------------------------------------------------------------------------

void InvoiceViewModel::startLoad()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void InvoiceViewModel::startLookupTaxCode()
{
    // Launched through m_load, although the lookup's progress and error live in m_lookup.
    m_load.launch([this]() -> QCoro::Task<> { co_await lookupTaxCode(); });
}

void InvoiceViewModel::startSubmit()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await submit(); });
}

QCoro::Task<> InvoiceViewModel::load()
{
    MisaService* service = &m_service;
    const QString failed = u"Không tải được danh mục MISA: "_s;
    // One busy span over both steps: the catalogue follows the channels without a gap.
    const LoadState::BusyHold busy = m_load.holdBusy();
    auto channelsCall = m_load.run(
        u"InvoiceViewModel.load"_s, [service] { return service->misaChannels(); }, LoadState::Busy::Shown, failed);
    std::optional<QList<MisaChannel>> channels = co_await std::move(channelsCall);
    // Without a reply the earlier channels, choice and items stay as they were.
    if (!channels)
        co_return;
    setChannels(std::move(*channels));
    // A channel chosen earlier is kept on a reload; the first one is only the default.
    if (!m_channelId && !m_channels.isEmpty())
        setChannelId(m_channels.first().id);
    m_load.clearError();
    if (!m_channelId)
        co_return;
    // Copied because the choice may change while the request is under way.
    const QString channel = *m_channelId;
    auto itemsCall = m_load.run(
        u"InvoiceViewModel.load"_s, [service, channel] { return service->misaItems(channel); },
        LoadState::Busy::Shown, failed);
    std::optional<QList<MisaItem>> items = co_await std::move(itemsCall);
    if (items)
        setItems(std::move(*items));
}

QCoro::Task<> InvoiceViewModel::lookupTaxCode()
{
    // A second lookup does nothing while one is running, so two replies cannot compete for the
    // buyer.
    if (!m_channelId || !validTaxId() || m_lookup.isBusy())
        co_return;
    MisaService* service = &m_service;
    const QString channel = *m_channelId;
    // This trimmed code is what the service is asked for and also what the current tax id is
    // compared with after the reply.
    const QString code = trimSpacesAndTabs(m_buyer.taxId);
    auto lookupCall = m_lookup.run(u"InvoiceViewModel.lookupTaxCode"_s,
                                   [service, channel, code] { return service->misaLookup(channel, code); });
    const std::optional<TaxLookup> reply = co_await std::move(lookupCall);
    if (!reply) {
        // The lookup's failure shows as its hint, not as the sheet's error.
        setLookupHint(LookupHint{u"Tra cứu thất bại: "_s + m_lookup.errorText(), true});
        // Cleared only after its text has gone into the hint.
        m_lookup.clearError();
        co_return;
    }
    // The member changed the tax id meanwhile: this business is not the buyer any more, and its name and
    // address must not land on the invoice.
    if (trimSpacesAndTabs(m_buyer.taxId) != code)
        co_return;
    if (reply->found) {
        // Copied after the wait, so edits made meanwhile are kept. The reply's company name and
        // address replace the buyer's, while its e-mail and phone fill only empty fields.
        InvoiceBuyer buyer = m_buyer;
        // A value that is present but empty counts as missing, so it cannot wipe what the buyer
        // holds.
        const auto filled = [](const std::optional<QString>& value) { return value && !value->isEmpty(); };
        if (filled(reply->name))
            buyer.companyName = *reply->name;
        if (filled(reply->address))
            buyer.address = *reply->address;
        if (filled(reply->email) && buyer.email.isEmpty())
            buyer.email = *reply->email;
        if (filled(reply->phone) && buyer.phone.isEmpty())
            buyer.phone = *reply->phone;
        setBuyer(buyer);
        QString text = u"Đã điền: "_s + (reply->name ? *reply->name : u"—"_s);
        if (reply->activeStatus)
            text += u" · "_s + *reply->activeStatus;
        // An inactive business still fills the buyer; it only turns the hint into a warning.
        if (reply->isInactive())
            text += u" — kiểm tra lại trước khi xuất hóa đơn"_s;
        setLookupHint(LookupHint{text, reply->isInactive()});
    } else {
        setLookupHint(LookupHint{u"Không tìm thấy doanh nghiệp với mã số thuế này — hãy nhập tay."_s, true});
    }
}

QCoro::Task<> InvoiceViewModel::submit()
{
    // The channel test stands by itself because the optional is dereferenced below.
    if (!canSubmit() || !m_channelId)
        co_return;
    MisaService* service = &m_service;
    // Held until the coroutine ends, also on a failure, so isSubmitting covers the whole request.
    // The request itself runs through m_load, which supplies the error text.
    const LoadState::BusyHold submitting = m_submitting.holdBusy();
    const QString channel = *m_channelId;
    // A snapshot: edits made while the request runs do not reach this invoice.
    CreateInvoiceRequest request{m_conversationId, m_customerId, m_requestId, m_buyer, lines()};
    // Trimmed in the request alone; the form keeps the name as typed.
    request.buyer.name = trimSpacesAndTabs(request.buyer.name);
    // On a failure the request id stays: the member's retry must repeat it, so the service makes one invoice at
    // most.
    auto submitCall = m_load.run(
        u"InvoiceViewModel.submit"_s,
        [service, channel, request = std::move(request)] { return service->createInvoice(channel, request); },
        LoadState::Busy::Quiet, u"Tạo hóa đơn thất bại: "_s);
    std::optional<InvoiceResult> reply = co_await std::move(submitCall);
    if (!reply)
        co_return;
    setResult(std::move(*reply));
    // This invoice now exists, so a later submit needs an id of its own to count as a new one.
    m_requestId = newRequestId();
    m_load.clearError();
}

} // namespace marovelle

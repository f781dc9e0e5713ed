/*
 * Shows a person's photo and contacts and opens incidents from their grid. The ID and photo pages
 * know each other and switch through the chapter. The photo and contacts pages let the base class
 * take the address first, then fill themselves from the current record. The contacts page owns a
 * list whose records the detail pane only borrows, so the detail must let go before the list is
 * bound again, reset or freed. The chosen contact lives in the chapter's preferences, from where
 * it is written to saved addresses.
 */
#include "personpages.h"

#include "conductpanes.h"
#include "contactdetailpane.h"
#include "contactslistpane.h"
#include "detailpane.h"
#include "personphoto.h"
#include "qvdbcndin.h"
#include "qvdbmainperson.h"
#include "recordchapterview.h"
#include "recordpagesupport.h"
#include "viewerprefs.h"
#include "xuicolumn.h"
#include "xuicombobox.h"
#include "xuimessages.h"
#include "xuimetrics.h"
#include "xuiscrollingdrawarea.h"
#include "xuri.h"

// --- PersonIdPage ---

void PersonIdPage::Activate(XURI const& address)
{
    // Disarmed on each visit, so coming back from the full photo takes two taps to open it again.
    m_photoFlag = false;
    DetailPage::Activate(address);
}

void PersonIdPage::OnCellTap(XUINotifyData const& cell)
{
    auto const* column = static_cast<XUIColumn const*>(cell.data);
    if (column == nullptr)
        return;
    // Links are served first and leave the flag alone.
    if (column->Kind() != 0 && column->Style() != kLinkNone) {
        DetailPage::OnCellTap(cell);
        return;
    }
    if (column->Kind() == 0 && m_photoFlag && m_photoPage != nullptr && Chapter() != nullptr) {
        Chapter()->SelectPage(m_photoPage, 0);
        return;
    }
    // Photo, photo arms and then opens. Field, photo opens at once, since the field's tap set the
    // flag; photo, field, photo only arms again.
    m_photoFlag = column->Kind() == 0 ? true : !m_photoFlag;
    Redraw();
}

// --- FullPhotoPage ---

FullPhotoPage::FullPhotoPage(PageGroup* group, ChapterPrefs& prefs)
    : RecordPage(group, "FullPhoto", "ID_Page", false, prefs, kNoStrip)
{
}

FullPhotoPage::~FullPhotoPage()
{
    // The area must not draw the image while it goes.
    if (auto* area = dynamic_cast<XUIScrollingDrawArea*>(Control()))
        area->SetImage(nullptr, 0);
}

// An image from the former table is dropped at once; the next Activate loads from the new one.
void FullPhotoPage::SetPhotos(XDBBlobTable* photos)
{
    m_photos = photos;
    Clear();
}

// The area holds a pointer to m_photo, so it has to let go before the image is freed.
void FullPhotoPage::Clear()
{
    if (auto* area = dynamic_cast<XUIScrollingDrawArea*>(Control())) {
        area->SetImage(nullptr, 0);
        area->SetMessageF("", 0);
    }
    m_photo.Free();
}

void FullPhotoPage::ResetPane()
{
    Clear();
}

void FullPhotoPage::Activate(XURI const& address)
{
    RecordPage::Activate(address);
    Clear();
    auto* area = dynamic_cast<XUIScrollingDrawArea*>(Control());
    RecordChapterView* chapter = Chapter();
    if (area == nullptr || chapter == nullptr)
        return;
    // While the area shows a notice, no photo is loaded.
    if (area->NoticeText().Length() != 0)
        return;
    auto const* person = dynamic_cast<QVDBMainPerson const*>(CurrentRecord());
    if (person != nullptr && m_photos != nullptr)
        LoadPersonPhoto(m_photo, m_photos, person->GetPhotoIdx(), false);
    // One test covers a missing record, a missing table and a person without a photo.
    if (m_photo.IsEmpty()) {
        XString text;
        text.PrintF(256, "No photo is available for this %s.", chapter->Noun().Get());
        area->SetMessageF(text.Get(), 255);
        return;
    }
    // Scaled to fit the area, the aspect ratio kept.
    XUIRect fit = m_photo.Bounds();
    // A photo of 240 by 320 in an area of 240 by 268 becomes 201 by 268. An area without size
    // skips the scaling.
    fit.ScaleToFit(area->StoredBounds());
    if (fit.Width() > 0 && fit.Height() > 0)
        m_photo.Scale(fit.Width(), fit.Height());
    area->SetImage(&m_photo, XUIColumn::kAlignCentre);
}

void FullPhotoPage::OnCellTap(XUINotifyData const& /*cell*/)
{
    if (m_idPage != nullptr && Chapter() != nullptr && !m_photo.IsEmpty())
        Chapter()->SelectPage(m_idPage, 0);
}

// --- ContactsPage ---

ContactsPage::ContactsPage(PageGroup* group, ChapterPrefs& prefs)
    : RecordPage(group, "Contacts", "Contacts_Page", true, prefs, kNoStrip)
{
}

ContactsPage::~ContactsPage()
{
    // The box reads from m_list, which is freed when this body ends.
    if (m_combo != nullptr)
        m_combo->SetDataSource(nullptr);
    // The detail pane goes with the base, after the list whose records it
    // shows.
    UnbindDetail();
}

void ContactsPage::UnbindDetail()
{
    if (auto* detail = PaneAs<ContactDetailPane>())
        detail->Bind(nullptr, false);
}

void ContactsPage::MakeCombo()
{
    m_combo = new XUIComboBox(this, kComboId);
}

// The old detail pane is replaced while the list it borrows from still exists; the list goes last.
void ContactsPage::SetPanes(std::unique_ptr<ContactsListPane> list, std::unique_ptr<XUIDataSource> detail)
{
    if (m_combo != nullptr)
        m_combo->SetDataSource(nullptr);
    SetPane(std::move(detail));
    m_list = std::move(list);
}

void ContactsPage::SetBounds(XUIRect const& bounds)
{
    Page::SetBounds(bounds);
    int32_t const comboBottom = bounds.top + XUIControlHeight;
    if (m_combo != nullptr)
        m_combo->SetBounds(XUIRect(bounds.left, bounds.top, bounds.right, comboBottom));
    if (Control() != nullptr)
        Control()->SetBounds(XUIRect(bounds.left, comboBottom + XUIControlSpacing, bounds.right, bounds.bottom));
}

// Activate reads the same three keys back.
void ContactsPage::SaveState(XURI& address, int32_t kind)
{
    if (kind < ChapterView::kFullState)
        return;
    address.SetString("ContactString", Prefs().m_contactString);
    address.SetString("ContactRel", Prefs().m_contactRel);
    address.SetString("ContactAddr", Prefs().m_contactAddress);
}

void ContactsPage::Activate(XURI const& address)
{
    RecordPage::Activate(address);
    if (m_list == nullptr || m_combo == nullptr)
        return;
    ChapterPrefs& prefs = Prefs();
    // Binding the list replaces the records the detail pane may still show.
    UnbindDetail();
    m_list->Bind(CurrentRecord());
    m_combo->SetDataSource(m_list.get());
    // A key in the address wins; without it the stored choice stays, which carries a choice over
    // to the next person.
    prefs.m_contactString = address.GetString("ContactString", prefs.m_contactString);
    prefs.m_contactRel = address.GetString("ContactRel", prefs.m_contactRel);
    m_combo->SetSelection(m_list->FindEntry(prefs.m_contactString.Get(), prefs.m_contactRel.Get()));
    // Must be set before ShowSelectedContact, which selects this address.
    prefs.m_contactAddress = address.GetString("ContactAddr", prefs.m_contactAddress);
    ShowSelectedContact();
}

void ContactsPage::ShowSelectedContact()
{
    auto* detail = PaneAs<ContactDetailPane>();
    if (detail == nullptr || m_list == nullptr || m_combo == nullptr)
        return;
    // Without an entry the detail pane is bound to null and shows no record.
    ContactEntry const* entry = m_list->EntryAt(m_combo->GetSelection());
    detail->Bind(entry != nullptr ? const_cast<XDBRecord*>(entry->record) : nullptr,
                 entry != nullptr && entry->isContact);
    UpdatePane();
    detail->SelectAddress(Prefs().m_contactAddress.Get());
    if (Control() != nullptr)
        Control()->Invalidate(0);
}

void ContactsPage::OnContactPicked()
{
    if (TakeComboChoice(m_combo, Prefs().m_contactString))
        ShowSelectedContact();
}

void ContactsPage::ResetPane()
{
    // The detail pane lets go before the list drops its records.
    UnbindDetail();
    RecordPage::ResetPane();
    if (m_list != nullptr)
        m_list->Reset();
}

// --- ConductIncidentsPage ---

void ConductIncidentsPage::OnDataTap(int32_t row, XUIColumn const& column)
{
    if (column.Kind() == ConductIncidentsPane::kIncident) {
        // A row without an incident falls through to the grid's usual handling.
        if (QVDBCndIn const* incident = PaneAs<ConductIncidentsPane>()->RowIncident(row)) {
            Chapter()->JumpToIncident("Default", "ID", incident->GetRecordIdx());
            return;
        }
    }
    GridPage::OnDataTap(row, column);
}

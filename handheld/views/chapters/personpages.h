#pragma once
// The pages of the Students and Staff chapters beside the shared ones: the
// ID page with its photo, the full-size photo, the Contacts page and the
// conduct incidents. UI thread only.

#include <cstdint>
#include <memory>

#include "recordpage.h"
#include "xuiimage.h"

class ContactDetailPane;
class ContactsListPane;
class XDBBlobTable;
class XUIComboBox;

// The ID page: a first tap on the photo arms it, a second opens the
// full-size photo; taps on linked fields open them, on other fields they
// toggle the photo flag.
class PersonIdPage : public DetailPage {
public:
    using DetailPage::DetailPage;
    void Activate(XURI const& address) override;
    void OnCellTap(XUINotifyData const& cell) override;
    void SetPhotoPage(Page* page) { m_photoPage = page; }
    bool PhotoFlag() const { return m_photoFlag; }

private:
    Page* m_photoPage = nullptr;
    bool m_photoFlag = false;
};

// The person's photo over the whole content area; a tap returns to the ID
// page.
class FullPhotoPage : public RecordPage {
public:
    FullPhotoPage(PageGroup* group, ChapterPrefs& prefs);
    ~FullPhotoPage() override;
    void Activate(XURI const& address) override;
    void ResetPane() override;
    void OnCellTap(XUINotifyData const& cell) override;
    // The photo table (not owned); the image is dropped.
    void SetPhotos(XDBBlobTable* photos);
    void SetIdPage(Page* page) { m_idPage = page; }
    XUIImage const& Photo() const { return m_photo; }

private:
    void Clear();
    XDBBlobTable* m_photos = nullptr;
    Page* m_idPage = nullptr;
    XUIImage m_photo;
};

// The person's contacts in a combo box across the top and the chosen
// contact's details below; the choice is kept by its text and relationship
// in the chapter's preferences, so the next person's same contact is
// chosen again.
class ContactsPage : public RecordPage {
public:
    enum : int32_t { kComboId = 1052 };

    ContactsPage(PageGroup* group, ChapterPrefs& prefs);
    ~ContactsPage() override;

    void SetBounds(XUIRect const& bounds) override;
    void SaveState(XURI& address, int32_t kind) override;
    void Activate(XURI const& address) override;
    void ResetPane() override;

    // The combo box and the list pane, the detail pane on the draw area.
    void MakeCombo();
    void SetPanes(std::unique_ptr<ContactsListPane> list, std::unique_ptr<XUIDataSource> detail);
    void OnContactPicked();
    void ShowSelectedContact();

    XUIComboBox* Combo() const { return m_combo; }
    ContactsListPane* List() const { return m_list.get(); }

private:
    // The detail pane lets go of the list's record it shows, before the list
    // is bound again, reset or gone.
    void UnbindDetail();

    XUIComboBox* m_combo = nullptr;
    std::unique_ptr<ContactsListPane> m_list;
};

// The person's conduct incidents: a tap on an incident opens it.
class ConductIncidentsPage : public OwnedGridPage {
public:
    using OwnedGridPage::OwnedGridPage;

protected:
    void OnDataTap(int32_t row, XUIColumn const& column) override;
};

#pragma once
// AboutDialog: the modal dialog (template 537) of "About..." and "Contact
// Us...". Its lines area shows an AboutList: in About mode the program and
// card lines, which a tap turns into the page-load statistics and back; in
// Contact mode the vendor's contacts (taps change nothing). A picture sits
// above the lines: the program's banner, or the vendor's logo.

#include <cstdint>
#include <memory>

#include "aboutlist.h"
#include "dialogwindow.h"
#include "xstring.h"

class QVVendor;
class XUIButton;
class XUIImageView;
class XUIScrollingDrawArea;

class AboutDialog : public DialogWindow {
public:
    enum : int32_t { kDialogId = 537, kOKId = 1009, kBarId = 1010, kLinesId = 1011, kPictureId = 1012 };
    enum : int32_t { kAboutMode = 0, kContactMode = 1 };
    // Pictures: the program's banner; the maker's and the two resellers'
    // logos (in the order of the built-in vendor list).
    enum : int32_t { kBannerPicture = 187, kLogoPictures = 503 };

    // cardBuilt: the card database's build time (About mode); stats: the
    // page loads so far; vendor: the Contact page's vendor (may be null).
    AboutDialog(XUIWindow* owner, int32_t mode, std::unique_ptr<QVVendor> vendor, XString const& cardBuilt,
                PageLoadSummary stats);
    ~AboutDialog() override;

    // Runs the dialog; afterwards the vendor is released.
    INT_PTR Run();

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetBounds(XUIRect const& bounds) override;

    AboutList const& List() const { return m_list; }
    int32_t Picture() const { return m_picture; }

    // The logo of a vendor id: 503, 505 or 507, else 0.
    static int32_t LogoOf(XString const& vendorId);

private:
    void Tapped();

    int32_t m_mode;
    std::unique_ptr<QVVendor> m_vendor;
    XString m_cardBuilt;
    PageLoadSummary m_stats;
    AboutList m_list;
    int32_t m_picture = 0;
    XUIScrollingDrawArea* m_lines = nullptr;
    XUIImageView* m_pictureView = nullptr;
    XUIButton* m_ok = nullptr;
};

// Adds the template and the soft-key bars to the program's resources.
bool AddAboutDialogResources();

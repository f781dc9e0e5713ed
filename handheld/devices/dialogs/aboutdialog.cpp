// The About and Contact Us dialog.

#include "aboutdialog.h"

#include "dialoglayout.h"
#include "qvvendor.h"
#include "wcecontrols.h"
#include "wcedialog.h"
#include "xappinfo.h"
#include "xsystem.h"
#include "xuibutton.h"
#include "xuiimageview.h"
#include "xuimessages.h"
#include "xuimetrics.h"
#include "xuiscrollingdrawarea.h"
#include "xvector.h"

AboutDialog::AboutDialog(XUIWindow* owner, int32_t mode, std::unique_ptr<QVVendor> vendor,
                         XString const& cardBuilt, PageLoadSummary stats)
    : DialogWindow(owner, kDialogId, kModal),
      m_mode(mode),
      m_vendor(std::move(vendor)),
      m_cardBuilt(cardBuilt),
      m_stats(std::move(stats))
{
    // The OK button is hidden on smartphones, so there the menu bar supplies OK instead.
    SetMenuBarId(XSystem::IsSmartphone() ? kOKMenuBarId : kNoMenuBarId);
}

AboutDialog::~AboutDialog() = default;

INT_PTR AboutDialog::Run()
{
    INT_PTR const result = DoModal();
    // OnCreate needs the vendor while the dialog is up, so it is released only after DoModal
    // returns. A contact dialog therefore shows its vendor in one run only.
    m_vendor.reset();
    return result;
}

int32_t AboutDialog::LogoOf(XString const& vendorId)
{
    XVector builtIn;
    QVVendor::LoadDefaults(builtIn);
    int32_t logo = 0;
    // Each vendor's logo number is 2 above the one before: position 0 gives 503, 1 gives 505 and 2
    // gives 507. The bound of 3 keeps later vendors from getting a number without a logo, and an
    // unknown id leaves 0, which means no picture.
    for (uint32_t i = 0; i < builtIn.Count() && i < 3; ++i)
        if (static_cast<QVVendor const*>(builtIn.Get(i))->ID == vendorId)
            logo = kLogoPictures + 2 * int32_t(i);
    // Only a number is kept from the loop, so the loaded vendors can be deleted here.
    QVVendor::DeleteAll(builtIn);
    return logo;
}

void AboutDialog::OnCreate()
{
    XString caption;
    if (m_mode == kContactMode)
        caption = "Contact Us";
    else
        caption.PrintF(255, "About %s", XAppInfo::s_name.Get());
    SetText(caption);

    if (m_mode == kContactMode) {
        m_list.ShowContact(m_vendor.get());
        // The contact page copes with a null vendor, but the logo look-up needs the ID, hence the
        // test.
        m_picture = m_vendor != nullptr ? LogoOf(m_vendor->ID) : 0;
    } else {
        m_list.ShowAbout(m_cardBuilt);
        m_picture = kBannerPicture;
    }
    m_pictureView = new XUIImageView(this, kPictureId, XUIImageView::kCentre);
    // With picture 0 the view stays empty, and SetBounds then gives it no height.
    if (m_picture != 0)
        m_pictureView->SetImage(m_picture, false);
    m_lines = new XUIScrollingDrawArea(this, kLinesId, kBarId, 0);
    m_lines->SetDataSource(&m_list);
    // The OK button is created last: OnCommand and SetBounds take a non-null m_ok to mean that all
    // the controls exist.
    m_ok = new XUIButton(this, kOKId, XUIButton::HiddenOnSmartphone);
}

// About mode only: the program lines and the statistics take turns.
void AboutDialog::Tapped()
{
    if (m_mode != kAboutMode)
        return;
    if (m_list.CurrentPage() == AboutList::Page::kAbout)
        m_list.ShowStatistics(m_stats);
    else
        m_list.ShowAbout(m_cardBuilt);
    // The list has just replaced its lines, so the area that shows them must be redrawn.
    m_lines->Invalidate(0);
}

// Taps arrive in two forms, as XUIM_NOTIFY from the lines area and as WM_COMMAND from the picture.
// Both end in Tapped, which decides by mode whether they do anything.
bool AboutDialog::OnCommand(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_ok != nullptr) {
        if (message == XUIM_NOTIFY) {
            XUINotifyData const* data = XUIMessageData<XUINotifyData>(wParam, lParam);
            // The control id is read before the message data is freed; data must not be touched
            // after that.
            bool const fromLines = data != nullptr && data->controlId == kLinesId;
            XUIFreeMessageData(message, wParam, lParam);
            if (fromLines)
                Tapped();
            // Notifications from other controls count as handled too, because their data is
            // already freed and cannot be passed on to the base class.
            return true;
        }
        if (message == WM_COMMAND) {
            switch (LOWORD(wParam)) {
            case kPictureId:
                Tapped();
                return true;
            case kOKId:
                if (HIWORD(wParam) == BN_CLICKED) {
                    // This 1 is what Run returns to the caller.
                    EndDialog(1);
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }
    return DialogWindow::OnCommand(message, wParam, lParam);
}

void AboutDialog::SetBounds(XUIRect const& bounds)
{
    DialogWindow::SetBounds(bounds);
    // Until OnCreate has built the controls there is nothing to lay out.
    if (m_ok == nullptr)
        return;
    XUIRect const area = DialogArea(*this);
    int32_t const height = m_picture != 0 ? m_pictureView->Image().Size().y : 0;
    FillDown(m_pictureView, area, area.top, area.top + height);
    // The spacing is added only below a real picture: a height of 40 starts the lines at area.top
    // + 40 + XUIControlSpacing, and no picture starts them at area.top.
    int32_t const top = area.top + (height > 0 ? height + XUIControlSpacing : 0);
    // Placing the button also yields the bottom edge for the lines, so they fill what is left
    // above it.
    FillDown(m_lines, area, top, LayOutShownButtons(area, m_ok, nullptr));
}

bool AddAboutDialogResources()
{
    constexpr DWORD kShown = WS_VISIBLE;
    WCEDialogTemplate dialog{WORD(AboutDialog::kDialogId), 0, u"About", 0, 0, 160, 180, {}};
    // The ids tie these items to the controls that OnCreate makes. The positions are only a start,
    // as SetBounds lays the controls out again.
    dialog.items = {
        {u"STATIC", AboutDialog::kPictureId, kShown | SS_BITMAP, u"", 4, 4, 152, 32},
        {u"XUISCROLLINGDRAWAREA_CLASS", AboutDialog::kLinesId, kShown | WS_TABSTOP, u"", 4, 40, 144, 116},
        {u"SCROLLBAR", AboutDialog::kBarId, kShown | SBS_VERT, u"", 148, 40, 8, 116},
        {u"BUTTON", AboutDialog::kOKId, kShown | WS_TABSTOP | BS_PUSHBUTTON, u"OK", 80, 160, 76, 14},
    };
    return AddDialogResources({dialog});
}

#pragma once
// ScannerSetupDialog: the modal Scanner Setup dialog (template 579). A combo
// box chooses one of the application's three scanners; the dialog shows its
// "Connected" preference, its connection status, the RFID reader's offset
// and length of the ID in the card data (that scanner only), and its log of
// the last ten scans. While the dialog is up it owns the scanners: their
// scans go to its logs, never to a record lookup, and the application gets
// them back when it ends. The preferences change as the user edits them.

#include <cstdint>

#include "dialogwindow.h"
#include "scanlog.h"

class ViewerApp;
class XUIButton;
class XUIComboBox;
class XUIEdit;
class XUILabel;
class XUIScrollingDrawArea;
class XUISpin;

class ScannerSetupDialog : public DialogWindow {
public:
    enum : int32_t {
        kDialogId = 579,
        kOKId = 1013,
        kScannerId = 1014,
        kScannerLabelId = 1018,
        kStatusId = 1019,
        kStatusBarId = 1020,
        kConnectedId = 1022,
        kLogId = 1025,
        kLogBarId = 1026,
        kOffsetLabelId = 1027,
        kOffsetId = 1028,
        kLengthLabelId = 1029,
        kLengthId = 1030,
        kOffsetSpinId = 1031,
        kLengthSpinId = 1032
    };
    enum : int32_t { kScannerCount = 3, kStatusLimit = 255 };

    explicit ScannerSetupDialog(ViewerApp& app);
    ~ScannerSetupDialog() override;

    // Runs the dialog; afterwards the application owns the scanners again.
    INT_PTR Run();

    void OnCreate() override;
    bool OnCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetBounds(XUIRect const& bounds) override;

    int32_t Current() const { return m_current; }
    ScanLog const& Log(int32_t n) const { return m_logs[n]; }
    // The status text shown for the current scanner.
    XString const& StatusText() const { return m_status; }

private:
    // Shows scanner n: its log, "Connected", the reader's panel and the
    // status, connecting or disconnecting it by its preference.
    void ShowScanner(int32_t n);
    void ShowLog();
    // A scan from a scanner this dialog owns goes into its log; false for
    // another's.
    bool TakeScan(WPARAM wParam, LPARAM lParam);
    // The offset or length edit changed: an integer is stored, anything
    // else puts the stored value back.
    void StoreNumber(int32_t editId);
    // Every scanner to owner (not connecting any).
    void PointScannersAt(XUIWindow* owner);

    ViewerApp& m_app;
    int32_t m_current = 0;
    bool m_showing = false;
    bool m_owning = false;
    XString m_status;
    ScanLog m_logs[kScannerCount];
    XUILabel* m_scannerLabel = nullptr;
    XUIComboBox* m_scanner = nullptr;
    XUIButton* m_connected = nullptr;
    XUIScrollingDrawArea* m_statusArea = nullptr;
    XUILabel* m_panelLabels[2] = {};
    XUIEdit* m_panelEdits[2] = {};
    XUISpin* m_spins[2] = {};
    XUIScrollingDrawArea* m_logArea = nullptr;
    XUIButton* m_ok = nullptr;
};

// Adds the template and the soft-key bars to the program's resources.
bool AddScannerSetupDialogResources();

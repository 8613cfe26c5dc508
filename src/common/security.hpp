#pragma once
// The security shell that every window of the module carries.
//
//     SecuredWindow window{ctx, "Qvdt:WinRptExisCdt", "Informe de Existencias", {"?Button3", "?Cancel"}};
//     if (!window) return;           // no right: no window, no message
//     ...own opening work...
//     window.run(Column{...});
//
// When it is made it names the procedure to the error handler, takes the request, records the
// key in BRF:PROCESO and asks O_VERIFI; then it notes the rights byte. When the window opens it
// applies the per-control rules to the listed controls; Alt+F11 shows the procedure's help and
// Alt+F12 offers its security definition. When it closes the name is cleared.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "runtime/ui/window.hpp"
#include "suite/services/brf55.hpp"

namespace qvdt {

class SecuredWindow : public ui::Window {
  public:
    SecuredWindow(Context& ctx, std::string key, std::string title,
                  std::vector<std::string> ruleControls = {});
    ~SecuredWindow();

    explicit operator bool() const { return granted_; }
    const std::string& key() const { return key_; }
    int request() const { return request_; }         // the request the window was opened with
    std::uint8_t rights() const { return rights_; }  // A_ADI + A_MOD + A_BOR + A_VERONLY at open

    // The request to hand to a procedure this window opens: view only when the user has no rights.
    int requestFor(int wanted) const { return rights_ == 0 ? suite::ViewOnly : wanted; }
    // The request with which this window opens a lookup (see openLookup): select; view only when
    // the user has no rights, so that the lookup shows its rows and chooses none; and no request
    // at all when the window was itself opened view only, so that no lookup opens.
    int lookupRequest() const {
        return request_ == suite::ViewOnly ? suite::NoRequest : requestFor(suite::SelectRecord);
    }

    // Opens the window (nothing happens when the right was refused). `opened` runs once the
    // window is on screen and its control rules are applied.
    void run(ui::Node layout, ui::Handler opened = {});

    // Shows or hides a control as the window's own logic wants; a control that a control rule
    // hides stays hidden.
    void showAllowed(const std::string& control, bool on);
    // Enables or disables a control as the window's own logic wants; a control that a control
    // rule disables stays disabled.
    void enableAllowed(const std::string& control, bool on);

    // The field queue handed to the security definition beside the controls (the fields of a
    // form that take field rules).
    void setFieldQueue(std::vector<brf55::FieldEntry> fields) { fieldQueue_ = std::move(fields); }

  private:
    void applyControlRules();
    void showHelp();
    void offerSecurityDefinition();

    Context& ctx_;
    std::string key_;
    std::vector<std::string> ruleControls_;
    std::vector<std::string> controlQueue_;  // handed to the security definition: every listed control
    std::set<std::string> ruledHidden_;      // upper-case names of the controls a rule hides
    std::set<std::string> ruledDisabled_;    // upper-case names of the controls a rule disables
    std::vector<brf55::FieldEntry> fieldQueue_;
    int request_ = 0;
    std::uint8_t rights_ = 0;
    bool granted_ = false;
};

// What a control rule does to its control.
enum class RuleEffect { None, Hide, Disable };

// The effect of the rule stored for one control of a procedure (LEERSCC's answer), when the
// procedure has control rules at all (LEERSPR "1"), in a window opened with `request`: a rule
// "1" hides it, or disables it when its second letter is "D" in any case; a rule "2" with a
// second letter disables it only while a record is changed.
RuleEffect storedRuleEffect(Context& ctx, const std::string& key, const std::string& control, int request);

// The help key of a procedure: its key with every ":" as "_" ("Qvdtm:TreeApp" -> "Qvdtm_TreeApp").
std::string helpKey(const std::string& procedureKey);

}  // namespace qvdt

#include "presentation/ui_kit/VisitLink.h"

#include "platform/engine/Object.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Label.h"

namespace sprout {

void VisitLink::ApplyAuthoredValues() {
    gameObject()->SetName(link_name);
    if (Label* label = gameObject()->GetComponentInChildren<Label>(true)) label->SetText(link_name);
}

// The opener checks the address itself (web pages only) and logs a refusal.
void VisitLink::LinkClicked() { UrlOpener::Instance().Open(url); }

}  // namespace sprout

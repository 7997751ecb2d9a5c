// The library as the shell opens it: the procedures it registers by name and the lock that every
// write of a bound control into a field goes through.
#pragma once

namespace zarn::forms {

// Registers invlabel, invlabel.ukonc, invlabel.zhodf1, invlabel.dokonc_maz, dlzlab, maxdlz and
// maxdlzspc, and puts tesklock before every field write of a bound control. Idempotent.
void invlabel();

}  // namespace zarn::forms

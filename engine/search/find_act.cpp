#include "engine/search/find_act.h"

namespace engine {

void FindPictureAndAct(const QString& args) { (void)args; }
void FindColorAndAct(const QString& args) { (void)args; }

}  // namespace engine

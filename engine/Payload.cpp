#include "Payload.h"

namespace zarvik {

std::string MakePayload(std::string_view text) {
    std::string msg;
    MakePayload(text, msg);
    return msg;
}

void MakePayload(std::string_view text, std::string& msg) {
    msg.clear();
    msg.reserve(text.size() + kFrameLength);
    msg.append(kHeaderWord);
    msg.push_back(kMarker);
    msg.append(text);
    msg.push_back(kMarker);
}

}  // namespace zarvik

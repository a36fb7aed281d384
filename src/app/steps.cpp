#include "app/steps.h"

#include "app/langtext.h"

namespace {

using S = Step;

// Only one field is meaningful at a time: with an index of 0 or more, `fixed` is null and must not
// be used as text.
struct Caption {
    int index;          // LangText index, -1 for a fixed text
    const char* fixed;  // the fixed text where index is -1
};

Caption captionOf(Step step)
{
    // There is no default label, so that a compiler can warn when a new Step has no case.
    switch (step) {
    case S::NewConfiguration: return {11, nullptr};
    case S::OpenConfiguration: return {12, nullptr};
    case S::SetCommunication: return {13, nullptr};
    case S::PingDevice: return {14, nullptr};
    case S::ProfibusNetwork: return {15, nullptr};
    case S::ProfinetXml: return {16, nullptr};
    case S::UpdateDevice: return {17, nullptr};
    case S::BacnetObjectMap: return {711, nullptr};
    case S::DefineOffset: return {874, nullptr};
    case S::SetBdtAccess: return {1103, nullptr};
    case S::Iec61850Access: return {1104, nullptr};
    case S::TlsKnownCertificates: return {1105, nullptr};
    // These three captions read the same in every language.
    case S::BacnetAccess: return {-1, "BACnet Access"};
    case S::SetBacnetAccess: return {-1, "Set BACnet Access"};
    case S::MqttSetTopic: return {-1, "MQTT Set Topic"};
    }
    // Reached only by a value that is none of the enumerators; the caption is then empty.
    return {-1, ""};
}

}  // namespace

QList<StepRow> stepLayout(ConverterType type)
{
    QList<StepRow> out;
    out.append({1, {S::NewConfiguration, S::OpenConfiguration}});
    int number = 2;
    // Step 1 is New / Open for every type; the rest comes from the profile.
    for (const QList<Step>& buttons : converterProfile(type).steps)
        out.append({number++, buttons});
    return out;
}

int stepCaptionIndex(Step step)
{
    return captionOf(step).index;
}

QString stepCaption(Step step)
{
    const Caption c = captionOf(step);
    // The text is fetched anew on each call, so a caption already on display must be asked for
    // again after a language change.
    return c.index >= 0 ? LT(c.index) : QString::fromLatin1(c.fixed);
}

QString stepLabelText(int number)
{
    // The label texts sit side by side from index 2, so number 3 reads text 5. Text 8 and beyond
    // are not labels, hence the upper bound.
    if (number >= 0 && number <= 5)
        return LT(2 + number);  // "Begin", "Step 1" … "Step 5"
    return QStringLiteral("Step %1").arg(number);  // "Step 6", "Step 7": fixed texts
}

bool stepNeedsConfiguration(Step step)
{
    // Written as an exclusion: a newly added step counts as needing a configuration unless it is
    // named here.
    return step != S::NewConfiguration && step != S::OpenConfiguration;
}

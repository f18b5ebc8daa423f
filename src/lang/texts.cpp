/*
 * Holds the program's fixed interface texts, each in English and Chinese, and picks one of the two
 * by a language number: 1 for English, 2 for Chinese. The table pairs each text id with both
 * translations. A lookup array built on first use turns an id into its table entry without a
 * search. SetLangIndex sets the current language, which Txt and LanguageFileName then follow.
 * GetLangText reads further texts by number from the current language's ini file, choosing the ini
 * section from the number's range.
 */
#include "texts.h"

#include "files/program_folder.h"

#include <QLocale>
#include <QSettings>

#include <array>

namespace zelk7m {

namespace {

// The language shared by Txt, LanguageFileName and GetLangText. It starts as English until
// SetLangIndex is called, and it only ever holds 1 or 2, because SetLangIndex maps every other
// value to 1.
int currentLang = 1;

// One table row: a text id and its two translations.
struct Pair {
    // The row's key; the lookup array stores this row at this id's position.
    T id;
    // Points at a string literal, which lives for the whole program, so index() can keep pointers
    // to the rows safely.
    const char* en;
    // The Chinese text as UTF-8 bytes; TxtIn decodes it with fromUtf8 so the characters survive on
    // any locale.
    const char* zh;
};

// English first, Chinese second, as UTF-8.
constexpr Pair table[] = {
    {T::ModelInformation, "Model Information", "机型信息"},
    {T::Model, "Model", "机型"},
    {T::Frequency, "Frequency", "频率"},
    {T::LanguageSelect, "Language Select", "语言选择"},
    {T::Set_Language, "Set Language", "设置语言"},
    {T::Set_COM, "Set COM", "串口设置"},
    {T::COM, "COM", "串口"},
    {T::MenuFile, "&File", "文件(&F)"},
    {T::MenuNew, "&New", "新建(&N)"},
    {T::MenuOpen, "&Open", "打开(&O)"},
    {T::MenuSave, "&Save", "保存(&S)"},
    {T::MenuSaveAs, "Save &As", "另存为(&A)"},
    {T::MenuPrint, "&Print", "打印(&P)"},
    {T::MenuExit, "E&xit", "退出(&X)"},
    {T::MenuModel, "&Model", "机型(&M)"},
    {T::MenuModelInfo, "&Model Information", "机型信息(&M)"},
    {T::MenuEdit, "&Edit", "编辑(&E)"},
    {T::MenuChannelInfo, "&Channel Information", "信道信息(&C)"},
    {T::MenuOptFeature, "&Function Setup", "功能设置(&F)"},
    {T::MenuKeyAssignm, "&Key Setting", "按键设置(&K)"},
    {T::MenuScanInfo, "&Scan Information", "扫描信息(&S)"},
    {T::MenuRadioSet, "&Radio Setting", "收音机设置(&R)"},
    {T::MenuDTMF, "&DTMF", "DTMF(&D)"},
    {T::MenuFleetSync, "&Fleet Sync", "车队同步(&F)"},
    {T::MenuTestFreq, "&Test FreQuence", "测试频率(&T)"},
    {T::MenuEmbeddedMsg, "Embedded &Message", "嵌入信息(&M)"},
    {T::MenuEMG, "&Local Message", "本机信息(&L)"},
    {T::MenuTestData, "Test Data &Information", "测试数据信息(&I)"},
    {T::MenuBatch, "&Batch ChannelEdit", "批量信道编辑(&B)"},
    {T::MenuProgram, "&Program", "编程(&P)"},
    {T::MenuReadFromRadio, "&Read from Radio", "从对讲机读取(&R)"},
    {T::MenuWriteToRadio, "&Write to Radio", "写入对讲机(&W)"},
    {T::MenuGroupWrite, "Write to &Group of Radios", "批量写入对讲机(&G)"},
    {T::MenuTestMode, "&Test Mode", "测试模式(&T)"},
    {T::MenuPassWord, "&PassWord", "密码(&P)"},
    {T::MenuTools, "&Tools", "工具(&T)"},
    {T::MenuRadioInfo, "&Radio Information", "对讲机信息(&R)"},
    {T::MenuSetRadioInfo, "&Set Radio Information", "设置对讲机信息(&S)"},
    {T::MenuSet, "&Setting", "设置(&S)"},
    {T::MenuComm, "Set &COM", "串口设置(&C)"},
    {T::MenuLanguage, "Set &Language", "语言设置(&L)"},
    {T::MenuView, "&View", "查看(&V)"},
    {T::MenuTreeView, "Tree &View", "树形视图(&V)"},
    {T::MenuViewToolbar, "&Toolbar", "工具栏(&T)"},
    {T::MenuViewStatusBar, "&Status Bar", "状态栏(&S)"},
    {T::MenuWindow, "&Window", "窗口(&W)"},
    {T::MenuWindowCascade, "&Cascade", "层叠(&C)"},
    {T::MenuTileVertical, "Tile Windows &Vertically", "垂直平铺(&V)"},
    {T::MenuTileHorizontal, "Tile Windows &Horizontally", "水平平铺(&H)"},
    {T::MenuArrangeIcons, "&Arrange Icons", "排列图标(&A)"},
    {T::MenuCloseAll, "Close All &Windows", "关闭所有窗口(&W)"},
    {T::MenuHelp, "&Help", "帮助(&H)"},
    {T::MenuHelpTopics, "&Help topics", "帮助主题(&H)"},
    {T::MenuHelpAbout, "&About ZEL_K7M", "关于 ZEL_K7M(&A)"},
    {T::ButtonClose, "&Close", "关闭(&C)"},
    {T::ButtonPrint, "&Print", "打印(&P)"},
    {T::ButtonHelp, "&Help", "帮助(&H)"},

    {T::NeedOneChannel, "Only when it at least has data of one channel,  can it be writed.",
     "至少需要存在一个信道数据，才能写入！"},
    {T::AllDataCleared, "All data will be cleared.", "所有数据将被清空。"},
    {T::DataFile, "Data File", "数据文件"},
    {T::FileError, "file error.", "文件错误。"},
    {T::FileVersionError, "file version error.", "文件版本错误。"},
    {T::CannotOpenPort, "Cannot Open Communication Port.", "无法打开通信端口。"},
    {T::ReadQuestion, "Read data from radio.\r\nDo you wish continue?",
     "从对讲机读取数据。\r\n是否继续？"},
    {T::WriteQuestion, "Write data to radio.\r\nDo you wish continue?",
     "向对讲机写入数据。\r\n是否继续？"},
    {T::FileModified, "File has been modify,save it now?", "当前文件已被修改，是否现在保存？"},
    {T::FileOverwrite, "file will be Overwrite,Continue?", "文件将被覆盖，是否继续？"},
    {T::CheckConnection, "Check Connection. Retry or Cancel?", "检测连接。重试或取消？"},
    {T::ReadCompleted, "Read Data Completed.", "读取数据完成。"},
    {T::WriteCompleted, "Write Data Completed.", "写入数据完成。"},
    {T::ModelTypeWrong, "Model type is wrong.", "机型类型错误。"},
    {T::BandDifferent, "Frequency band is different!", "与机器频段不同！"},
    {T::FrequencyDataCleared, "Frequency data will be cleared.", "频率数据将被清除。"},
    {T::Ok, "&OK", "确定(&O)"},
    {T::Cancel, "&Cancel", "取消(&C)"},
    {T::Warning, "Warning", "警告"},
    {T::FrequencyOutOfRange, "Frequency is out of range.", "频率超出范围。"},

    {T::FileName, "File Name", "文件名"},
    {T::StatusCom, "COM", "通信口"},
    {T::ReadCaption, "Read data from radio", "从对讲机读取数据"},
    {T::WriteCaption, "Write data to radio", "向对讲机写入数据"},
    {T::CompletionPercentage, "Completion percentage:", "完成进度:"},
    {T::SearchMessage, "Search for communication setting,please wait for a few minutes...",
     "正在匹配串口配置，可能需要几分钟，请等待。。。"},
    {T::ProgramPassWord, "Program PassWord", "编程密码"},
    {T::PassWord, "PassWord", "密码"},
    {T::PassWordFailure, "PassWord Failure!", "密码错误！"},
    {T::CommPort, "Comm Port", "串口"},
    {T::Handshaking, "Handshaking", "握手方式"},
    {T::PcIs, "PC is ", "电脑为 "},
    {T::RadioIs, "Radio is ", "对讲机为 "},
    {T::PcVersionIs, "PC Version is ", "电脑版本为 "},
    {T::RadioVersionIs, "Radio Version is ", "对讲机版本为 "},
    {T::TreeTitle, "ZEL-K7M", "ZEL-K7M"},
    {T::ChannelNumber, "Channel", "信道"},
    {T::ChannelRx, "RX Frequency[MHz]", "接收频率[MHz]"},
    {T::ChannelTx, "TX Frequency[MHz]", "发射频率[MHz]"},
    {T::ChannelDecode, "Decode", "接收亚音"},
    {T::ChannelEncode, "Encode", "发射亚音"},
    {T::ChannelName, "Channel Name", "信道名称"},
    {T::ComingLater, "This editor comes with a later version of the program.",
     "此编辑窗口将在程序的后续版本中提供。"},
    {T::AboutText, "Programming software for the ZEL-K7M two-way radio.",
     "ZEL-K7M 对讲机编程软件。"},
    {T::Version, "Version ", "版本 "},
    {T::UnknownOS, "Unknown operating system", "未知操作系统"},
    {T::DecTblError, "Read dec.TBL File Error!", "读取 dec.TBL 文件错误！"},
    {T::EmbeddedMessage, "Embedded Message", "嵌入信息"},
    {T::RadioType, "Radio Type", "机型"},
    {T::AreaCode, "Area Code", "区域码"},
    {T::SerialNumber, "Serial Number", "序列号"},
    {T::ProductedDate, "Producted Date", "生产日期"},
    {T::MaintainedDate, "Maintained Date", "维修日期"},
    {T::Maintained, "Maintained", "维修记录"},
    {T::Description, "Description", ""},
    {T::ManufactureCode, "Manufacture Code", "生产批号"},
    {T::UserCode, "User Code", "用户码"},
    {T::DealerCode, "Dealer Code", "经销商代码"},
    {T::StockDate, "Stock Date", "入库日期"},
    {T::SellDate, "Sell Date", "销售日期"},
    {T::Seller, "Seller", "销售商"},
    {T::TestData, "Test Data", "测试数据"},
    {T::TestDataFile, "Test Data File", "测试数据文件"},
    {T::Load, "&Load", "加载(&L)"},
    {T::SaveButton, "&Save", "保存(&S)"},
    {T::SetupProblem, "The setting file language/mysetup.ini is incomplete; defaults are used:",
     "设置文件 language/mysetup.ini 不完整，已使用默认值："},
    {T::LanguageEnglish, "English", "英语"},
    {T::LanguageChinese, "Chinese", "中文"},

    {T::ChannelInformation, "Channel Information", "信道信息"},
    {T::ChannelDash, "[Channel -", "[信道 -"},
    {T::ColCH, "CH", "信道"},
    {T::ColRxFrequency, "RX Frequency", "接收频率"},
    {T::ColDuplex, "Duplex", "差频方向"},
    {T::ColTxFrequency, "TX Frequency", "发射频率"},
    {T::ColOffsetFrequency, "OffSet Frequency", "差频频率"},
    {T::ColDecode, "CTCSS/DCS Decode", "解码"},
    {T::ColEncode, "CTCSS/DCS Encode", "编码"},
    {T::ColTxPower, "TX Power", "发射功率"},
    {T::ColScanAdd, "Scan Add", "扫描添加"},
    {T::ColOptSignal, "Opt Signal", "可选信令"},
    {T::ColPttId, "PTT ID", "PTT ID"},
    {T::ColSpacing, "Channel Spacing", "宽/窄带"},
    {T::ColMore, "More", "更多"},
    {T::ChannelEdit, "Channel Edit", "信道编辑"},
    {T::Off, "Off", "关"},
    {T::None, "None", "无"},
    {T::Low, "Low", "低"},
    {T::High, "High", "高"},
    {T::Del, "Del", "删除"},
    {T::Add, "Add", "添加"},
    {T::Both, "Both", "两者"},
    {T::Narrow, "12.5K(Narrow)", "12.5K(窄带)"},
    {T::Wide, "25K(Wide)", "25K(宽带)"},
    {T::And, "And", "与"},
    {T::Or, "Or", "或"},
    {T::Carrier, "Carrier", "载波"},
    {T::Repeater, "Repeater", "中继"},
    {T::Channel, "Channel", "信道"},
    {T::IdCode, "ID Code", "ID代码"},
    {T::DialogDecode, "CTCSS/DCS Decode", "CTCSS/DCS 解码"},
    {T::DialogEncode, "CTCSS/DCS Encode", "CTCSS/DCS 编码"},
    {T::OptionSignaling, "Option Signaling", "可选信令"},
    {T::SignalingRelation, "Signaling Relation", "信令关系"},
    {T::BusyLockout, "Busy Channel Lock-out", "遇忙锁定"},
    {T::AutodialMemory, "Autodial Memory", "自动拨号存储器"},
    {T::Reverse, "Reverse", "倒频"},
    {T::TalkAround, "Talk Around", "脱网"},
    {T::TxStop, "TxStop", "发射禁止"},
    {T::Whisper, "Whisper", "耳语"},
    {T::ToneEncryption, "Tone Encryption", "语音加密"},
    {T::Compander, "Compander", "语音压扩"},
    {T::ScanInformation, "Scan Information", "扫描信息"},
    {T::Priority, "Priority", "优先"},
    {T::Fixd, "Fixd", "固定"},
    {T::Selected, "Selected", "选定"},
    {T::SelectedTalkBack, "Selected+Talk Back", "选定+当前通话"},
    {T::PriorityTalkBack, "Priority+Talk Back", "优先+当前通话"},
    {T::LookBackA, "Look Back Time A[s]", "回扫时间A[秒]"},
    {T::LookBackB, "Look Back Time B[s]", "回扫时间B[秒]"},
    {T::RevertChannel, "Revert Channel", "返回信道"},
    {T::DropoutDelay, "Dropout Delay Time[s]", "扫描接收恢复延迟时间[秒]"},
    {T::TxDwell, "TX Dwell Time[s]", "扫描发射恢复延迟时间[秒]"},
    {T::PriorityChannel, "Priority Channel", "优先信道"},
    {T::RadioSetting, "Radio Setting", "收音机设置"},
    {T::FmFrequencyHeader, "Frequency[Mhz]", "频率[MHz]"},
    {T::FmMode, "Mode", "模式"},
    {T::FmScan, "Scan", "扫描"},
    {T::FmWorkChannel, "Work Channel", "工作信道"},
    {T::FmWorkChannel2, "Second Work Channel", "第二工作信道"},
    {T::FmScanFrequency, "Radio Frequency of Scanning[MHz]", "收音机扫描频率[MHz]"},
    {T::FmUseRadio, "Use Radio", "收音机使用"},
    {T::FmPresetTip,
     "76.00 to 108.00 MHz in steps of 0.05 MHz; an empty preset is not offered as work channel.",
     "76.00 至 108.00 MHz，步进 0.05 MHz；空的预设不能作为工作信道。"},

    {T::FunctionSetup, "Function Setup", "功能设置"},
    {T::SquelchLevel, "Squelch Level", "静噪等级"},
    {T::RxFrequencyStep, "Rx Frequency Step", "接收频率步进"},
    {T::ChannelShowType, "Channel Show Type", "信道显示方式"},
    {T::BacklightColor, "Backlight Color", "背光颜色"},
    {T::Backlight, "Backlight", "背光"},
    {T::TotTime, "Time Out Timer(TOT)[s]", "发射限时[秒]"},
    {T::TotWarning, "TOT Warning Time[s]", "发射限时预警时间[秒]"},
    {T::TotRepressKey, "TOT Repress Key Time[s]", "发射限时再按键时间[秒]"},
    {T::TotReset, "TOT Reset Time[s]", "发射限时复位时间[秒]"},
    {T::WorkMode, "Work Mode", "工作模式"},
    {T::ScanDwellTime, "Scan Dwell Time[s]", "扫描驻留时间[秒]"},
    {T::WorkChannel, "Work Channel", "工作信道"},
    {T::TbstFrequency, "TBST Frequency", "突发音频率"},
    {T::CallResponse, "Call Response", "呼叫提示"},
    {T::VoxSetting, "VOX Setting", "声控设置"},
    {T::VoxLevel, "VOX Level", "声控等级"},
    {T::VoxDelay, "VOX Delay Time[s]", "声控延迟时间[秒]"},
    {T::VoxCancelOperation, "Cancel Operation", "取消操作"},
    {T::VoxProceedTone, "VOX Proceed Tone", "声控提示音"},
    {T::BatterySave, "Battery Save", "省电"},
    {T::Beep, "Beep", "按键提示音"},
    {T::AlertUnlocked, "Alert Unlocked", "报警解锁"},
    {T::KeyLocked, "Key Locked", "键盘锁定"},
    {T::BandExtension, "Frequency Band Extension", "频段扩展"},
    {T::SquelchTail, "Eliminate Squelch Tail When No CTCSS/DCS Signaling",
     "无亚音信令时消除静噪尾音"},
    {T::ResetAllowed, "Reset Allowed", "允许复位"},
    {T::ShowFrequencyAndNumber, "Frequency+Channel No.", "频率+信道号"},
    {T::ShowChAndNumber, "CH+Channel No.", "CH+信道号"},
    {T::ShowNameAndNumber, "Channel Name+Channel No.", "信道名称+信道号"},
    {T::Green, "Green", "绿色"},
    {T::Red, "Red", "红色"},
    {T::Orange, "Orange", "橙色"},
    {T::On, "On", "开"},
    {T::Vibration, "Vibration", "振动"},
    {T::KeySetting, "Key Setting", "按键设置"},
    {T::Pf2Key, "PF2 Key", "PF2 键"},
    {T::TransientSquelchOff, "Transient Squelch Off", "瞬时静噪关闭"},
    {T::SquelchOff, "Squelch Off", "静噪关闭"},
    {T::Dtmf, "DTMF", "DTMF"},
    {T::EncodeTab, "Encode", "编码"},
    {T::DecodeTab, "Decode", "解码"},
    {T::DtmfSpeed, "DTMF Speed[ms]", "DTMF 速率[毫秒]"},
    {T::FirstDigitTime, "First Digit Time[ms]", "首位码时间[毫秒]"},
    {T::FirstDigitDelay, "First Digit Delay[ms]", "首位码延迟[毫秒]"},
    {T::StarHashTone, "* and # Tone[ms]", "* 和 # 音时间[毫秒]"},
    {T::DCodeAssignment, "D Code Assignment", "D 码分配"},
    {T::DCode, "D Code", "D 码"},
    {T::Seconds, "s", "秒"},
    {T::SideTone, "DTMF Side Tone", "DTMF 侧音"},
    {T::DecodeType, "DTMF Decode Type", "DTMF 解码类型"},
    {T::CodeSquelch, "Code Squelch", "编码静噪"},
    {T::SelectiveCall, "Selective Call", "选择呼叫"},
    {T::DecodingResponse, "Decoding Response", "解码响应"},
    {T::BeepTone, "Beep Tone", "提示音"},
    {T::BeepToneAndResponse, "Beep Tone & Response", "提示音和应答"},
    {T::AutoAnswer, "Auto Answer", "自动应答"},
    {T::AnswerBeep, "Beep", "蜂鸣"},
    {T::AutoAnswerCode, "Auto Answer Code", "自动应答码"},
    {T::IntervalCharacter, "Interval Character", "间隔码"},
    {T::GroupCode, "Group Code", "组呼码"},
    {T::AutoResetTimer, "Auto Reset Timer[s]", "自动复位时间[秒]"},
    {T::BotCode, "PTT ID Starting(BOT)", "PTT ID 起始码(BOT)"},
    {T::EotCode, "PTT ID Ending(EOT)", "PTT ID 结束码(EOT)"},
    {T::RemotelyStun, "Remotely Stun", "遥晕"},
    {T::RemotelyKill, "Remotely Kill", "遥毙"},
    {T::AutodialNo, "No.", "序号"},
    {T::Message1, "Message 1", "信息 1"},
    {T::Message2, "Message 2", "信息 2"},
};

// Maps every id below T::Count_ to its row in the table, so TxtIn finds a text in one step. Each
// id in the table must be below T::Count_, because the array is indexed with it unchecked. If an
// id appears twice, the later row wins, since the loop simply overwrites the slot.
const std::array<const Pair*, size_t(T::Count_)>& index() {
    // A function-local static is built only once, on the first call, and C++ makes that first
    // initialisation thread-safe. Later calls return the finished array.
    static const auto byId = [] {
        // The empty braces set every slot to null, so an id with no row stays null and TxtIn can
        // detect it.
        std::array<const Pair*, size_t(T::Count_)> a{};
        // Example: the row {T::Model, "Model", "机型"} is stored at a[size_t(T::Model)].
        for (const Pair& p : table)
            a[size_t(p.id)] = &p;
        // The filled array becomes the static; the lambda runs only this one time.
        return a;
    }();
    // Returns a reference to the static array, so callers do no copying.
    return byId;
}

} // namespace

// Returns 1 or 2, never another value (see SetLangIndex).
int LangIndex() {
    return currentLang;
}
// Only 2 selects Chinese; 0, 3 or -1 all fall back to English.
void SetLangIndex(int index) {
    // Normalising here is what lets LanguageFileName and TxtIn treat every value other than 2 as
    // English.
    currentLang = index == 2 ? 2 : 1;
}

// Picks Chinese only for the Chinese language in the China territory. For example, a Chinese
// locale for Taiwan gives 1, English, and so does any other language.
int LangIndexForLocale(const QLocale& locale) {
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China ? 2 : 1;
}

// Reads the operating system's locale each time it is called; it does not change the current
// language itself.
int LangIndexForSystemLocale() {
    return LangIndexForLocale(QLocale::system());
}

// Follows currentLang at the moment of the call, so a later SetLangIndex makes GetLangText read
// the other file.
QString LanguageFileName() {
    return currentLang == 1 ? QStringLiteral("english.ini") : QStringLiteral("chinese.ini");
}

// Takes the language as an argument instead of reading currentLang, so a caller can get a text in
// either language without changing the shared setting. Any langIndex other than 2 gives English.
QString TxtIn(T id, int langIndex) {
    // id must be below T::Count_; the array is indexed without a bounds check.
    const Pair* p = index()[size_t(id)];
    // An id with no row in the table gives an empty QString rather than a null dereference.
    if (!p) return {};
    // Decodes the stored UTF-8 bytes into a new QString on each call; nothing is cached.
    return QString::fromUtf8(langIndex == 2 ? p->zh : p->en);
}

// The same as TxtIn, with the current language.
QString Txt(T id) {
    return TxtIn(id, currentLang);
}

// Looks up a numbered text in language/english.ini or language/chinese.ini. The number picks the
// section: below 9000 is OTHER, 9000–9999 is Msg, 10000–29999 is CHBatch, and 30000 or above is
// Others. For example, id 9500 is looked up under the key "Msg/9500".
QString GetLangText(int id) {
    // OTHER and Others are different sections; only the number decides which one is searched.
    const QString section = id < 9000    ? QStringLiteral("OTHER")
                            : id < 10000 ? QStringLiteral("Msg")
                            : id < 30000 ? QStringLiteral("CHBatch")
                                         : QStringLiteral("Others");
    // The ini file is opened on every call, so an edit to the file takes effect at the next
    // lookup. If the file is missing, QSettings reports no groups, and the result is empty.
    QSettings file(ProgramPath(QStringLiteral("language/") + LanguageFileName()),
                   QSettings::IniFormat);
    // Profile files ignore the case of section names ("MSG" is "Msg").
    for (const QString& group : file.childGroups()) {
        // QSettings matches group names with case, so every group is tested against the section
        // name ignoring case instead of reading the section directly.
        if (group.compare(section, Qt::CaseInsensitive) != 0) continue;
        // The key uses the group's own spelling from the file. For example, a group written as
        // "MSG" with id 9001 gives the key "MSG/9001", which QSettings will find.
        const QString value = file.value(group + QLatin1Char('/') + QString::number(id)).toString();
        // An empty value lets the loop go on to another group that matches the same section in a
        // different case. A found value is trimmed first and then cut to its first 254 characters.
        if (!value.isEmpty()) return value.trimmed().left(254);
    }
    // Reached when there is no matching section, when no matching section holds a non-empty value
    // for this number, or when the file is missing.
    return {};
}

} // namespace zelk7m

#include "texts.h"

#include "files/program_folder.h"

#include <QLocale>
#include <QSettings>

#include <array>

namespace zelk7m {

namespace {

int currentLang = 1;

struct Pair {
    T id;
    const char* en;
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
    {T::MenuPrint, "&Print...", "打印(&P)..."},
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
    // Channel lists in and out, data checks, comparison, report
    {T::MenuImportChannels, "&Import Channels...", "导入信道(&I)..."},
    {T::MenuExportChannels, "&Export Channels...", "导出信道(&E)..."},
    {T::MenuCompareWith, "Compare &With...", "比较数据(&W)..."},
    {T::MenuExportReport, "Export &Report...", "导出报表(&R)..."},
    {T::MenuCheckData, "&Check Data", "检查数据(&C)"},
    {T::CsvFileFilter, "Channel List", "信道列表"},
    {T::ReportFileFilter, "Report", "报表"},
    {T::FileTooLarge, "The file is too large (%1 bytes; at most %2).",
     "文件太大（%1 字节；最多 %2）。"},
    {T::CsvBinary, "Line %1: the file holds binary data, not text.",
     "第 %1 行：文件含有二进制数据，不是文本。"},
    {T::CsvOpenQuote, "Line %1: a quoted field is not closed; the file may be cut off.",
     "第 %1 行：引号字段没有结束，文件可能不完整。"},
    {T::CsvEmpty, "Line 1: the file is empty.", "第 1 行：文件是空的。"},
    {T::CsvBadHeader,
     "Line %1: the header has no Frequency column; this is not a channel list in the common radio "
     "CSV format.",
     "第 %1 行：表头没有 Frequency 列，这不是通用电台 CSV 格式的信道列表。"},
    {T::NoteSkipped, "Line %1: skipped: %2", "第 %1 行：已跳过：%2"},
    {T::NoteChanged, "Line %1, channel %2: %3", "第 %1 行，信道 %2：%3"},
    {T::RowShort, "the row has %1 columns, the header %2 (cut off?).",
     "该行有 %1 列，表头有 %2 列（不完整？）。"},
    {T::RowFreqText, "the frequency \"%1\" is not a number.", "频率“%1”不是数字。"},
    {T::RowFreqBand, "%1 MHz is outside the band %2.", "%1 MHz 超出频段 %2。"},
    {T::RowSnapped, "the frequency %1 became %2 MHz (250 Hz steps).",
     "频率 %1 改为 %2 MHz（250 Hz 步进）。"},
    {T::RowDuplex, "the duplex \"%1\" is none of \"\", \"+\", \"-\", \"split\", \"off\".",
     "差频方向“%1”不是 \"\"、\"+\"、\"-\"、\"split\"、\"off\" 之一。"},
    {T::RowOffsetText, "the offset \"%1\" is not a number.", "差频“%1”不是数字。"},
    {T::RowTxOutside,
     "the transmit frequency %1 MHz is outside the band %2; the channel only receives (TxStop).",
     "发射频率 %1 MHz 超出频段 %2，该信道只接收（发射禁止）。"},
    {T::RowTxSnapped, "the transmit frequency %1 became %2 MHz (250 Hz steps).",
     "发射频率 %1 改为 %2 MHz（250 Hz 步进）。"},
    {T::RowCtcss, "the radio has no CTCSS tone \"%1\".", "电台没有 CTCSS 亚音“%1”。"},
    {T::RowDcs, "the radio has no DCS code \"%1\".", "电台没有 DCS 数字亚音“%1”。"},
    {T::RowPolarity, "the DCS polarity \"%1\" is not two of N and R.",
     "DCS 极性“%1”不是两个 N 或 R。"},
    {T::RowToneMode, "the radio has no tone mode \"%1\".", "电台没有亚音模式“%1”。"},
    {T::RowCrossMode, "the radio has no cross mode \"%1\".", "电台没有交叉模式“%1”。"},
    {T::RowMode, "the mode \"%1\" is neither FM nor NFM.", "模式“%1”既不是 FM 也不是 NFM。"},
    {T::RowName, "the name \"%1\" became \"%2\".", "名称“%1”改为“%2”。"},
    {T::RowPower, "the power \"%1\" is not a level; High is used.", "功率“%1”无法识别，使用“高”。"},
    {T::RowNoRoom, "no free channel is left.", "没有空闲信道。"},
    {T::RowDuplicate, "channel %1 is already taken by line %2.", "信道 %1 已被第 %2 行占用。"},
    {T::RowPlaced, "the Location \"%1\" is not a channel 1 to 128; placed in channel %2.",
     "位置“%1”不是信道 1 到 128，放入信道 %2。"},
    {T::JsonSyntax, "Line %1, column %2: not valid JSON (%3).",
     "第 %1 行第 %2 列：JSON 格式错误（%3）。"},
    {T::JsonNotData, "Line %1: %2: this JSON is not a zelk7m data set.",
     "第 %1 行：%2：此 JSON 不是 zelk7m 数据集。"},
    {T::JsonVersion, "Line %1: %2: version %3 is not read by this program (it reads version 1).",
     "第 %1 行：%2：本程序不能读取版本 %3（只读取版本 1）。"},
    {T::JsonEncoding, "Line %1: %2: unknown text encoding \"%3\".",
     "第 %1 行：%2：未知的文字编码“%3”。"},
    {T::JsonMissingKey, "Line %1: %2 is missing.", "第 %1 行：缺少 %2。"},
    {T::JsonUnknownKey, "Line %1: %2: unknown key.", "第 %1 行：%2：未知的键。"},
    {T::JsonNumber, "Line %1: %2: expected a whole number from %3 to %4.",
     "第 %1 行：%2：应为 %3 到 %4 的整数。"},
    {T::JsonText, "Line %1: %2: expected a text or {\"hex\": ...}.",
     "第 %1 行：%2：应为文字或 {\"hex\": ...}。"},
    {T::JsonNotInCodePage, "Line %1: %2: \"%3\" cannot be written in %4.",
     "第 %1 行：%2：“%3”无法用 %4 编码。"},
    {T::JsonTextLong, "Line %1: %2: the text is longer than the field's %3 bytes.",
     "第 %1 行：%2：文字超过字段的 %3 字节。"},
    {T::JsonFreq, "Line %1: %2: \"%3\" is not a frequency.", "第 %1 行：%2：“%3”不是频率。"},
    {T::JsonHex, "Line %1: %2: \"hex\" must hold exactly %3 bytes as hexadecimal digits.",
     "第 %1 行：%2：\"hex\" 必须是 %3 字节的十六进制数字。"},
    {T::JsonBytes, "Line %1: %2: expected four numbers from 0 to 255.",
     "第 %1 行：%2：应为 4 个 0 到 255 的数字。"},
    {T::JsonObject, "Line %1: %2: expected an object.", "第 %1 行：%2：应为对象。"},
    {T::JsonArray, "Line %1: %2: expected a list.", "第 %1 行：%2：应为列表。"},
    {T::JsonChannelCount, "Line %1: %2: channelCount is %3 but %4 channels are listed.",
     "第 %1 行：%2：channelCount 为 %3，但列出了 %4 个信道。"},
    {T::JsonTooManyEntries, "Line %1: %2: %3 list entries; the channel list holds 128.",
     "第 %1 行：%2：共 %3 项，信道表只有 128 项。"},
    {T::ProblemOnChannel, "Channel %1: %2", "信道 %1：%2"},
    {T::ProblemOnVfo, "VFO: %1", "VFO：%1"},
    {T::CheckRxOutside, "RX frequency %1 MHz is outside the band %2.",
     "接收频率 %1 MHz 超出频段 %2。"},
    {T::CheckTxOutside, "TX frequency %1 MHz is outside the band %2.",
     "发射频率 %1 MHz 超出频段 %2。"},
    {T::CheckSameRx, "same RX frequency and tones as channel %1.",
     "与信道 %1 的接收频率和亚音相同。"},
    {T::CheckZeroOffset, "repeater duplex \"%1\" with an offset of 0.",
     "中继差频方向“%1”但差频为 0。"},
    {T::CheckAutodialEmpty, "DTMF signalling with autodial memory %1, which is empty.",
     "使用 DTMF 信令，但自动拨号存储器 %1 是空的。"},
    {T::CheckSameName, "the name \"%1\" is also on channel %2.", "名称“%1”与信道 %2 重复。"},
    {T::CheckScanEmpty, "The scan list is empty: no channel has Scan Add.",
     "扫描列表是空的：没有信道设置扫描添加。"},
    {T::CheckPriorityMissing, "The scan priority channel %1 does not exist.",
     "扫描优先信道 %1 不存在。"},
    {T::CheckPriorityUnset, "The scan priority is fixed but no priority channel is set.",
     "扫描优先为固定，但没有设置优先信道。"},
    {T::CheckOptPriorityMissing, "The priority channel %1 of Function Setup does not exist.",
     "功能设置中的优先信道 %1 不存在。"},
    {T::CheckWorkMissing, "The work channel %1 does not exist.", "工作信道 %1 不存在。"},
    {T::CheckNoProblems, "No problems found.", "没有发现问题。"},
    {T::WriteWithProblems, "The data has %1 problem(s):\n%2\nWrite to the radio anyway?",
     "数据有 %1 个问题：\n%2\n仍然写入电台吗？"},
    {T::DiffChannel, "Channel %1", "信道 %1"},
    {T::DiffVfo, "VFO", "VFO"},
    {T::DiffField, "%1: %2: %3 -> %4", "%1：%2：%3 -> %4"},
    {T::DiffOnlyIn, "%1: only in %2 (%3)", "%1：只在 %2 中（%3）"},
    {T::DiffEqual, "The data are equal.", "数据相同。"},
    {T::ImportTitle, "Import Channels", "导入信道"},
    {T::ImportFile, "File:", "文件："},
    {T::ImportRenumber, "Fill channels 1, 2, 3... in file order", "按文件顺序填入信道 1、2、3…"},
    {T::ImportCount, "%1 channel(s) will replace the channel list.", "将用 %1 个信道替换信道表。"},
    {T::ImportNothing, "No row of this file can be imported.", "此文件中没有可导入的行。"},
    {T::ImportReplace, "&Replace Channels", "替换信道(&R)"},
    {T::CheckTitle, "Check Data", "检查数据"},
    {T::CheckAgain, "Check &Again", "重新检查(&A)"},
    {T::ColProblem, "Problem", "问题"},
    {T::CompareTitle, "Compare With %1", "与 %1 比较"},
    {T::ColWhere, "Where", "位置"},
    {T::ColField, "Field", "字段"},
    {T::WorkingData, "Working Data", "当前数据"},
    {T::ReportTitle, "Channel List", "信道列表"},
    {T::ReportSettings, "Main Function Settings", "主要功能设置"},
    {T::ReportBand, "Band", "频段"},
    {T::ReportPage, "Page %1 of %2", "第 %1 页，共 %2 页"},
    {T::ReportSetting, "Setting", "设置项"},
    {T::ReportValue, "Value", "值"},
    {T::RptSquelchLevel, "Squelch Level", "静噪等级"},
    {T::RptRxStep, "Rx Frequency Step", "接收频率步进"},
    {T::RptWorkMode, "Work Mode", "工作模式"},
    {T::RptWorkChannel, "Work Channel", "工作信道"},
    {T::RptOptPriority, "Priority Channel", "优先信道"},
    {T::RptTot, "Time Out Timer(TOT)[s]", "发射限时[秒]"},
    {T::RptVoxLevel, "VOX Level", "声控等级"},
    {T::RptBatterySave, "Battery Save", "省电"},
    {T::RptBeep, "Beep", "按键提示音"},
    {T::RptBacklight, "Backlight", "背光"},
    {T::RptOn, "On", "开"},
    {T::RptScanPriority, "Scan Priority", "扫描优先"},
    {T::RptScanPriorityChannel, "Scan Priority Channel", "扫描优先信道"},
    {T::RptDecodeType, "DTMF Decode Type", "DTMF 解码类型"},
    {T::RptCodeSquelch, "Code Squelch", "码静噪"},
    {T::RptSelectiveCall, "Selective Call", "选择呼叫"},
    {T::RptMessage1, "Embedded Message 1", "嵌入信息 1"},
    {T::RptMessage2, "Embedded Message 2", "嵌入信息 2"},
};

const std::array<const Pair*, size_t(T::Count_)>& index() {
    static const auto byId = [] {
        std::array<const Pair*, size_t(T::Count_)> a{};
        for (const Pair& p : table)
            a[size_t(p.id)] = &p;
        return a;
    }();
    return byId;
}

} // namespace

int LangIndex() {
    return currentLang;
}
void SetLangIndex(int index) {
    currentLang = index == 2 ? 2 : 1;
}

int LangIndexForLocale(const QLocale& locale) {
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China ? 2 : 1;
}

int LangIndexForSystemLocale() {
    return LangIndexForLocale(QLocale::system());
}

QString LanguageFileName() {
    return currentLang == 1 ? QStringLiteral("english.ini") : QStringLiteral("chinese.ini");
}

QString TxtIn(T id, int langIndex) {
    const Pair* p = index()[size_t(id)];
    if (!p) return {};
    return QString::fromUtf8(langIndex == 2 ? p->zh : p->en);
}

QString Txt(T id) {
    return TxtIn(id, currentLang);
}

QString GetLangText(int id) {
    const QString section = id < 9000    ? QStringLiteral("OTHER")
                            : id < 10000 ? QStringLiteral("Msg")
                            : id < 30000 ? QStringLiteral("CHBatch")
                                         : QStringLiteral("Others");
    QSettings file(ProgramPath(QStringLiteral("language/") + LanguageFileName()),
                   QSettings::IniFormat);
    // Profile files ignore the case of section names ("MSG" is "Msg").
    for (const QString& group : file.childGroups()) {
        if (group.compare(section, Qt::CaseInsensitive) != 0) continue;
        const QString value = file.value(group + QLatin1Char('/') + QString::number(id)).toString();
        if (!value.isEmpty()) return value.trimmed().left(254);
    }
    return {};
}

} // namespace zelk7m

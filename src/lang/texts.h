#pragma once

#include <QLocale>
#include <QString>

namespace zelk7m {

// The interface language: 1 English, 2 Chinese.
int LangIndex();
void SetLangIndex(int index);
// Chinese (2) for a system locale of Chinese (PRC), English (1) otherwise.
int LangIndexForSystemLocale();
int LangIndexForLocale(const QLocale& locale);
// "english.ini" or "chinese.ini".
QString LanguageFileName();

// Every text the program shows, in both languages.
enum class T {
    // General texts
    ModelInformation,
    Model,
    Frequency,
    LanguageSelect,
    Set_Language,
    Set_COM,
    COM,
    MenuFile,
    MenuNew,
    MenuOpen,
    MenuSave,
    MenuSaveAs,
    MenuPrint,
    MenuExit,
    MenuModel,
    MenuModelInfo,
    MenuEdit,
    MenuChannelInfo,
    MenuOptFeature,
    MenuKeyAssignm,
    MenuScanInfo,
    MenuRadioSet,
    MenuDTMF,
    MenuFleetSync,
    MenuTestFreq,
    MenuEmbeddedMsg,
    MenuEMG,
    MenuTestData,
    MenuBatch,
    MenuProgram,
    MenuReadFromRadio,
    MenuWriteToRadio,
    MenuGroupWrite,
    MenuTestMode,
    MenuPassWord,
    MenuTools,
    MenuRadioInfo,
    MenuSetRadioInfo,
    MenuSet,
    MenuComm,
    MenuLanguage,
    MenuView,
    MenuTreeView,
    MenuViewToolbar,
    MenuViewStatusBar,
    MenuWindow,
    MenuWindowCascade,
    MenuTileVertical,
    MenuTileHorizontal,
    MenuArrangeIcons,
    MenuCloseAll,
    MenuHelp,
    MenuHelpTopics,
    MenuHelpAbout,
    ButtonClose,
    ButtonPrint,
    ButtonHelp,
    // Messages
    NeedOneChannel,
    AllDataCleared,
    DataFile,
    FileError,
    FileVersionError,
    CannotOpenPort,
    ReadQuestion,
    WriteQuestion,
    FileModified,
    FileOverwrite,
    CheckConnection,
    ReadCompleted,
    WriteCompleted,
    ModelTypeWrong,
    BandDifferent,
    FrequencyDataCleared,
    Ok,
    Cancel,
    Warning,
    FrequencyOutOfRange,
    // Main window, dialogs and transfers
    FileName,
    StatusCom,
    ReadCaption,
    WriteCaption,
    CompletionPercentage,
    SearchMessage,
    ProgramPassWord,
    PassWord,
    PassWordFailure,
    CommPort,
    Handshaking,
    PcIs,
    RadioIs,
    PcVersionIs,
    RadioVersionIs,
    TreeTitle,
    ChannelNumber,
    ChannelDecode,
    ChannelEncode,
    ChannelName,
    ChannelRx,
    ChannelTx,
    ComingLater,
    AboutText,
    Version,
    UnknownOS,
    DecTblError,
    EmbeddedMessage,
    RadioType,
    AreaCode,
    SerialNumber,
    ProductedDate,
    MaintainedDate,
    Maintained,
    Description,
    ManufactureCode,
    UserCode,
    DealerCode,
    StockDate,
    SellDate,
    Seller,
    TestData,
    TestDataFile,
    Load,
    SaveButton,
    SetupProblem,
    LanguageEnglish,
    LanguageChinese,
    // Channel grid, channel edit dialog, scan settings
    ChannelInformation, ChannelDash, ColCH, ColRxFrequency, ColDuplex, ColTxFrequency, ColOffsetFrequency,
    ColDecode, ColEncode, ColTxPower, ColScanAdd, ColOptSignal, ColPttId, ColSpacing, ColMore, ChannelEdit,
    Off, None, Low, High, Del, Add, Both, Narrow, Wide, And, Or, Carrier, Repeater, Channel,
    IdCode, DialogDecode, DialogEncode, OptionSignaling, SignalingRelation, BusyLockout, AutodialMemory,
    Reverse, TalkAround, TxStop, Whisper, ToneEncryption, Compander, ScanInformation, Priority, Fixd, Selected,
    SelectedTalkBack, PriorityTalkBack, LookBackA, LookBackB, RevertChannel, DropoutDelay, TxDwell,
    PriorityChannel,
    // Broadcast radio window
    RadioSetting, FmFrequencyHeader, FmMode, FmScan, FmWorkChannel, FmWorkChannel2, FmScanFrequency,
    FmUseRadio, FmPresetTip,
    // Function Setup, Key Setting, DTMF, Embedded Message
    FunctionSetup, SquelchLevel, RxFrequencyStep, ChannelShowType, BacklightColor, Backlight,
    TotTime, TotWarning, TotRepressKey, TotReset, WorkMode, ScanDwellTime, WorkChannel,
    TbstFrequency, CallResponse, VoxSetting, VoxLevel, VoxDelay, VoxCancelOperation,
    VoxProceedTone, BatterySave, Beep, AlertUnlocked, KeyLocked, BandExtension, SquelchTail,
    ResetAllowed, ShowFrequencyAndNumber, ShowChAndNumber, ShowNameAndNumber, Green, Red, Orange,
    On, Vibration, KeySetting, Pf2Key, TransientSquelchOff, SquelchOff, Dtmf, EncodeTab, DecodeTab,
    DtmfSpeed, FirstDigitTime, FirstDigitDelay, StarHashTone, DCodeAssignment, DCode, Seconds,
    SideTone, DecodeType, CodeSquelch, SelectiveCall, DecodingResponse, BeepTone,
    BeepToneAndResponse, AutoAnswer, AnswerBeep, AutoAnswerCode, IntervalCharacter, GroupCode,
    AutoResetTimer, BotCode, EotCode, RemotelyStun, RemotelyKill, AutodialNo, Message1, Message2,
    Count_
};

// The text of the current language.
QString Txt(T id);
// The text of a given language (1 English, 2 Chinese).
QString TxtIn(T id, int langIndex);

// A text of the language file ("language/english.ini" or "chinese.ini"):
// section "OTHER" below 9000, "Msg" to 9999, "CHBatch" to 29999, "Others"
// from 30000; the key is the number. Missing texts are empty.
QString GetLangText(int id);

} // namespace zelk7m

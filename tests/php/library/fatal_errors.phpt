--TEST--
binding errors of the library-wide, callback and selection functions end the script with their messages
--INI--
velmora_host.test=1
--FILE--
<?php
// A fatal error ends the script, so each case runs in a php process of its
// own, under the engine and with the extensions this test runs with.
function run_isolated($code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -d display_errors=stdout -r ' . escapeshellarg($code) . ' 2>&1');
    $out = preg_replace('~ in Command line code on line \d+~', '', $out);
    return implode(' | ', array_filter(array_map('trim', explode("\n", $out)), 'strlen'));
}

$hooks = 'class H { function FindTextHandler($f, $s) { $GLOBALS["kept"] = $s; }
                     function CreateTileProc(...$a) { $GLOBALS["kept"] = $a[6]; } }
          $cb = new_callback(new H); ';
$cases = [
    // Overloads of the library-wide class.
    'velmora_initialize(1);',
    'velmora_setcolormanagement(2.0);',
    'velmora_setcolormanagement("1");',
    'velmora_setcolormanagement(1, 2);',
    'velmora_connecttocloud("u", "p", 1);',
    'velmora_connecttocloud(null, "p");',
    'velmora_connecttocloud("u");',
    'velmora_addfontsubst(1.0, "/f");',
    'velmora_addfontsubst("n", 5);',
    'velmora_setloglevel(true);',
    // Callbacks: the object of a member function, the user data of a static one.
    'callback_renderbegineventproc(null);',
    'callback_renderbegineventproc(new_selection());',
    'callback_staticrenderbegineventproc(new_selection());',
    'callback_staticrenderbegineventproc(5);',
    'callback_staticerrorreportproc("m", "not a callback");',
    'callback_staticcurrentpageproc(1, 2, new_velmora());',
    'callback_staticthumbasynchandler(1, true, "t", 1, 1, new stdClass);',
    'callback_staticremovetileproc(new_callback(null), 1, 5, 2, 3);',
    'callback_removetileproc(new_callback(null), 1, 5, 2, 3);',
    'callback_staticdeluxecreatetileproc(new_callback(null), "b", 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9);',
    'callback_staticpartdownloadedproc(1, null, 2, 3, "m", new_callback(null));',
    'callback_findtexthandler(new_callback(null), true, null);',
    'callback_staticfindtexthandler(true, null, new_callback(null));',
    // An object holding a resource in "_cPtr" stands for the resource.
    'callback_staticrenderbegineventproc((object)["_cPtr" => new_callback(null)]); echo "accepted\n";
     callback_staticrenderbegineventproc((object)["_cPtr" => new_selection()]);',
    // Hook values kept past the call no longer convert.
    $hooks . 'callback_staticfindtexthandler(true, new_selection(), $cb); echo "kept\n"; selection_getpagenum($kept);',
    $hooks . 'callback_staticfindtexthandler(true, new_selection(), $cb); new_selection($kept);',
    // Selections.
    'new_selection(null);',
    'new_selection(1);',
    'new_selection(new_selection(), 2);',
    'selection_getpagenum(null);',
    'selection_getquads(new_callback(null));',
];
foreach ($cases as $code) {
    echo run_isolated($code), "\n";
}
--EXPECT--
Fatal error: No matching function for overloaded 'Velmora_Initialize'
Fatal error: No matching function for overloaded 'Velmora_SetColorManagement'
Fatal error: No matching function for overloaded 'Velmora_SetColorManagement'
Fatal error: No matching function for overloaded 'Velmora_SetColorManagement'
Fatal error: No matching function for overloaded 'Velmora_ConnectToCloud'
Fatal error: No matching function for overloaded 'Velmora_ConnectToCloud'
Fatal error: No matching function for overloaded 'Velmora_ConnectToCloud'
Fatal error: No matching function for overloaded 'Velmora_AddFontSubst'
Fatal error: No matching function for overloaded 'Velmora_AddFontSubst'
Fatal error: No matching function for overloaded 'Velmora_SetLogLevel'
Fatal error: this pointer is NULL
Fatal error: Type error in argument 1 of Callback_RenderBeginEventProc. Expected SWIGTYPE_p_korvane__PDF__Callback
Fatal error: Type error in argument 1 of Callback_StaticRenderBeginEventProc. Expected SWIGTYPE_p_p_void
Fatal error: Type error in argument 1 of Callback_StaticRenderBeginEventProc. Expected SWIGTYPE_p_p_void
Fatal error: Type error in argument 2 of Callback_StaticErrorReportProc. Expected SWIGTYPE_p_p_void
Fatal error: Type error in argument 3 of Callback_StaticCurrentPageProc. Expected SWIGTYPE_p_p_void
Fatal error: Type error in argument 6 of Callback_StaticThumbAsyncHandler. Expected SWIGTYPE_p_p_void
Fatal error: Type error in argument 3 of Callback_StaticRemoveTileProc. Expected SWIGTYPE_p_Int64
Fatal error: Type error in argument 3 of Callback_RemoveTileProc. Expected SWIGTYPE_p_Int64
Fatal error: Type error in argument 7 of Callback_StaticDeluxeCreateTileProc. Expected SWIGTYPE_p_UInt64
Fatal error: Type error in argument 2 of Callback_StaticPartDownloadedProc. Expected SWIGTYPE_p_QVX_PDFDoc
Fatal error: Type error in argument 3 of Callback_FindTextHandler. Expected SWIGTYPE_p_korvane__PDF__Selection
Fatal error: Type error in argument 2 of Callback_StaticFindTextHandler. Expected SWIGTYPE_p_korvane__PDF__Selection
accepted | Fatal error: Type error in argument 1 of Callback_StaticRenderBeginEventProc. Expected SWIGTYPE_p_p_void
kept | Fatal error: Type error in argument 1 of Selection_GetPageNum. Expected SWIGTYPE_p_korvane__PDF__Selection
Fatal error: No matching function for overloaded 'new_Selection'
Fatal error: Type error in argument 1 of new_Selection. Expected SWIGTYPE_p_korvane__PDF__Selection
Fatal error: No matching function for overloaded 'new_Selection'
Fatal error: No matching function for overloaded 'new_Selection'
Fatal error: this pointer is NULL
Fatal error: Type error in argument 1 of Selection_GetQuads. Expected SWIGTYPE_p_korvane__PDF__Selection

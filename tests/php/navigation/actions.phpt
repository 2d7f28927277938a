--TEST--
Actions: every factory with its kind and entries, /Next chains, form flags, the write lock, raw handles and the hide-field list
--FILE--
<?php
function entries($obj) {
    $out = array();
    for ($it = obj_getdictiterator($obj); dictiterator_hasnext($it); dictiterator_next($it)) {
        $value = dictiterator_value($it);
        $key = obj_getname(dictiterator_key($it));
        if (obj_isindirect($value)) $text = 'ref';
        elseif (obj_isname($value)) $text = '/' . obj_getname($value);
        elseif (obj_isstring($value)) $text = '(' . addcslashes(obj_getbuffer($value), "\0..\37") . ')';
        elseif (obj_isnumber($value)) $text = obj_getnumber($value);
        elseif (obj_isbool($value)) $text = obj_getbool($value) ? 'true' : 'false';
        elseif (obj_isarray($value)) {
            $items = array();
            for ($i = 0; $i < obj_size($value); $i++) {
                $item = obj_getat($value, $i);
                $items[] = obj_isstring($item) ? '(' . obj_getbuffer($item) . ')' :
                    (obj_isname($item) ? '/' . obj_getname($item) :
                    (obj_isnumber($item) ? obj_getnumber($item) : (obj_isindirect($item) ? 'ref' : '?')));
            }
            $text = '[' . implode(' ', $items) . ']';
        } else $text = 'dict';
        $out[] = "/$key $text";
    }
    return implode(' ', $out);
}
function show($name, $action) {
    echo str_pad($name, 14), action_gettype($action), ' ', var_export(action_isvalid($action), true), ' ',
        var_export(action_needswritelock($action), true), '  ', entries(action_getsdfobj($action)), "\n";
}

$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$sdf = pdfdoc_getsdfdoc($doc);
$dest = destination_createfit(pdfdoc_getpage($doc, 2));
$file = filespec_createurl($sdf, "http://example.invalid/other.pdf");

$goto = action_creategoto($dest);
show('goto', $goto);
var_dump(obj_getobjnum(obj_findobj(action_getsdfobj($goto), "D")) == obj_getobjnum(destination_getsdfobj($dest)));
$bykey = action_creategoto("ch\0two", 6, $dest);
show('goto by key', $bykey);
echo 'by key leads to page ', page_getindex(destination_getpage(action_getdest($bykey))), "\n";
try {
    action_creategoto("key", 4, $dest);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
show('remote', action_creategotoremote($file, 3));
show('remote, new', action_creategotoremote($file, 1, true));
show('uri', action_createuri($sdf, "http://example.invalid/"));
show('submit', action_createsubmitform($file));
show('launch', action_createlaunch($sdf, 42));
show('hide', action_createhidefield($sdf, 2, array("first", "second")));
show('import', action_createimportdata($sdf, "data.fdf"));
show('reset', action_createresetform($sdf));
show('javascript', action_createjavascript($sdf, "app.alert('hi');"));
echo Action_e_GoTo, ' ', Action_e_RichMediaExecute, ' ', Action_e_Unknown, ' ', Action_e_excl_F_key, ' ', Action_e_embed_form, "\n";

// A chain of /Next actions, walked through action_getnext.
$first = action_createresetform($sdf);
$second = action_createhidefield($sdf, 1, "field");
$third = action_creategoto($dest);
obj_put(action_getsdfobj($first), "Next", action_getsdfobj($second));
$list = obj_putarray(action_getsdfobj($second), "Next");
obj_pushback($list, action_getsdfobj($third));
var_dump(action_getnext($third));
$next = action_getnext($first);
echo action_gettype(new_action($next)), ' ', obj_isarray(action_getnext(new_action($next))) ? 'array' : '?', ' ',
    action_gettype(new_action(obj_getat(action_getnext(new_action($next)), 0))), "\n";
var_dump(action_needswritelock($third), action_needswritelock($first));
action_execute($first);
echo "the chain ran\n";

// Form-action flags: bit positions of /Flags.
$submit = action_createsubmitform($file);
action_setformactionflag($submit, Action_e_embed_form, true);
action_setformactionflag($submit, Action_e_exclude, 1);
action_setformactionflag($submit, Action_e_xfdf, true);
action_setformactionflag($submit, Action_e_xfdf, false);
echo entries(action_getsdfobj($submit)), "\n";
var_dump(action_getformactionflag($submit, Action_e_embed_form), action_getformactionflag($submit, Action_e_get_method));
try {
    action_getformactionflag($goto, Action_e_exclude);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}

// The hide-field list: a string is one name, null none; the script's
// variable keeps its kind; the count may not pass the names.
$one = "lonely";
show('one', action_createhidefield($sdf, 1, $one));
var_dump($one);
show('none', action_createhidefield($sdf, 0, null));
$names = new stdClass();
$names->a = "from";
$names->b = "object";
show('object', action_createhidefield($sdf, 2, $names));
echo get_class($names), "\n";
try {
    action_createhidefield($sdf, 3, array("a", "b"));
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
try {
    action_createhidefield($sdf, -1, array());
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
try {
    action_createlaunch($sdf, null);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}

// Views, copies, raw handles.
$none = new_action();
var_dump(action_isvalid($none));
$copy = new_action($goto);
echo action_gettype($copy), ' ', swig_VelmoraPHP_get_newobject($copy), "\n";
$inner = action_createinternal(action_gethandleinternal($goto));
echo get_resource_type($inner), ' ', swig_VelmoraPHP_get_newobject($inner), ' ', action_gettype($inner), "\n";
$box = action_mp_action_get($bykey);
echo get_resource_type($box), ' ', action_gettype(new_action($box)), "\n";
action_mp_action_set($none, $box);
var_dump(action_isvalid($none));
echo destination_isvalid(action_getdest(action_createuri($sdf, "x"))) ? 'dest' : 'no dest', "\n";
?>
--EXPECT--
goto          0 true false  /D ref /S /GoTo
bool(true)
goto by key   0 true false  /D (ch\000two) /S /GoTo
by key leads to page 2
-3 count 4 is outside the string's 3 bytes
remote        1 true false  /D [2 /Fit] /F ref /S /GoToR
remote, new   1 true false  /D [0 /Fit] /F ref /NewWindow true /S /GoToR
uri           5 true false  /S /URI /URI (http://example.invalid/)
submit        10 true false  /F ref /S /SubmitForm
launch        3 true false  /F (42) /S /Launch
hide          8 true true  /S /Hide /T [(first) (second)]
import        12 true true  /F (data.fdf) /S /ImportData
reset         11 true true  /S /ResetForm
javascript    13 true true  /JS (app.alert('hi');) /S /JavaScript
0 18 19 11 13
NULL
8 array 0
bool(false)
bool(true)
the chain ran
/F ref /Flags 8193 /S /SubmitForm
bool(true)
bool(false)
QVX_Action_GetFormActionFlag: a GoTo action has no form-action flags (only SubmitForm and ResetForm have)
one           8 true true  /S /Hide /T [(lonely)]
string(6) "lonely"
none          8 true true  /S /Hide /T []
object        8 true true  /S /Hide /T [(from) (object)]
stdClass
-3 count 3 is outside the list's 2 names
-3 QVX_ActionCreateHideField: negative count -1
QVX_ActionCreateLaunch: null path
bool(false)
0 1
_p_korvane__PDF__Action 0 0
_p_QVX_Action 0
bool(true)
no dest

--TEST--
Optional-content configurations and groups made, set, saved, reopened and read back
--FILE--
<?php
function reopen($doc) {
    $bytes = pdfdoc_save($doc, 0);
    return new_pdfdoc($bytes, strlen($bytes));
}
function names($array) {
    if ($array === null) return 'null';
    if (obj_isname($array)) return '/' . obj_getname($array);
    $out = array();
    for ($i = 0; $i < obj_size($array); $i++) {
        $item = obj_getat($array, $i);
        if (obj_isarray($item)) $out[] = names($item);
        elseif (obj_isname($item)) $out[] = '/' . obj_getname($item);
        else $out[] = obj_getaspdftext(obj_findobj($item, "Name"));
    }
    return '[' . implode(' ', $out) . ']';
}
function groups($doc) {
    $all = array();
    $list = pdfdoc_getocgs($doc);
    for ($i = 0; $i < obj_size($list); $i++) $all[] = new_group(obj_getat($list, $i));
    return $all;
}
function show($doc, $config, $label) {
    echo $label, ': "', config_getname($config), '" by "', config_getcreator($config), '", base ',
        var_export(config_getinitbasestate($config), true), ', order ', names(config_getorder($config)),
        ', on ', names(config_getinitonstates($config)), ', off ', names(config_getinitoffstates($config)),
        ', locked ', names(config_getlockedocgs($config)), ', intent ', names(config_getintent($config)), "\n";
    foreach (groups($doc) as $g)
        echo '  ', group_getname($g), ': initial ', var_export(group_getinitialstate($g, $config), true),
            ', locked ', var_export(group_islocked($g, $config), true), "\n";
}

$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$none = pdfdoc_getocgconfig($doc);
var_dump(pdfdoc_hasoc($doc), config_isvalid($none));
try {
    config_getname($none);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}

// Groups made: each lands in /OCGs, on in the default configuration.
$notes = group_create($doc, "Notes");
$grid = group_create($doc, "Grid lines");
$ink = group_create($doc, "Ink \xc3\xa9");
var_dump(pdfdoc_hasoc($doc), group_isvalid($notes), group_getname($ink));
$d = pdfdoc_getocgconfig($doc);
var_dump(config_isvalid($d));

// The default configuration set.
config_setname($d, "Default view");
config_setcreator($d, "the tests");
group_setinitialstate($grid, $d, false);
group_setlocked($ink, $d, 1);
group_setlocked($ink, $d, true);        // listed once
$order = pdfdoc_createindirectarray($doc);
obj_pushback($order, group_getsdfobj($notes));
$nested = obj_pushbackarray($order);
obj_pushback($nested, group_getsdfobj($grid));
obj_pushback($nested, group_getsdfobj($ink));
config_setorder($d, $order);
$intent = new_objset();
config_setintent($d, objset_createname($intent, "Design"));
// A group's intent and usage.
$view = objset_createarray($intent);
obj_pushbackname($view, "View");
obj_pushbackname($view, "Design");
group_setintent($notes, $view);
$usage = obj_putdict(group_getsdfobj($ink), "Usage");
obj_putname(obj_putdict($usage, "Print"), "PrintState", "OFF");
show($doc, $d, "default");

// An alternate configuration, then a new default one: the old default
// goes first into /Configs.
$print = config_create($doc, false);
config_setname($print, "Print");
config_setinitbasestate($print, "OFF");
group_setinitialstate($notes, $print, true);
$fresh = config_create($doc, 1);
config_setname($fresh, "Fresh");
config_setinitbasestate($fresh, "Unchanged");
show($doc, $print, "print");
show($doc, $fresh, "fresh");

// Saved and reopened: everything reads back.
$again = reopen($doc);
$configs = obj_findobj(obj_findobj(pdfdoc_getroot($again), "OCProperties"), "Configs");
echo obj_size($configs), " alternate configurations\n";
show($again, pdfdoc_getocgconfig($again), "reopened /D");
for ($i = 0; $i < obj_size($configs); $i++) show($again, new_config(obj_getat($configs, $i)), "reopened /Configs[$i]");
$g = groups($again);
echo 'intent ', names(group_getintent($g[0])), ', usage ', var_export(group_hasusage($g[2]), true), ' ',
    obj_getname(obj_findobj(group_getusage($g[2], "Print"), "PrintState")), ', no usage ',
    var_export(group_hasusage($g[1]), true), ' ', var_export(group_getusage($g[1], "Print"), true), "\n";

// Setters: the null object removes; a direct array is copied; anything
// else is refused.
$alt = new_config(obj_getat($configs, 1));
config_setorder($alt, new_obj());
$set = new_objset();
config_setlockedocgs($alt, objset_createarray($set));
var_dump(config_getorder($alt), obj_size(config_getlockedocgs($alt)));
foreach (array(
    function () use ($alt, $set) { config_setinitonstates($alt, objset_createname($set, "X")); },
    function () use ($alt, $set) { config_setintent($alt, objset_createnumber($set, 3)); },
    function () use ($alt) { config_setinitbasestate($alt, "Maybe"); },
    function () use ($g, $set) { group_setintent($g[0], objset_createdict($set)); },
    function () use ($g) { group_getusage($g[0], null); },
) as $call) {
    try {
        $call();
        echo "done\n";
    } catch (Exception $e) {
        echo $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
// Base state: absent reads ON; no name reads null; "" is a name.
$raw = config_getsdfobj($alt);
obj_erase($raw, "BaseState");
echo var_export(config_getinitbasestate($alt), true), ' ';
obj_putnumber($raw, "BaseState", 1);
echo var_export(config_getinitbasestate($alt), true), ' ';
obj_putname($raw, "BaseState", "");
echo var_export(config_getinitbasestate($alt), true), "\n";
// Copies and raw handles designate the same dictionaries.
$copy = new_config($alt);
$box = config_mp_obj_get($copy);
echo get_resource_type($box), ' ', config_getname(new_config($box)), ' ', config_getname($copy), "\n";
$other = new_config(config_getsdfobj($d));
config_mp_obj_set($other, $box);
echo config_getname($other), "\n";
$gbox = group_mp_obj_get($g[1]);
$view = new_group($g[0]);
group_mp_obj_set($view, $gbox);
echo group_getname($view), ' ', group_getname(new_group($gbox)), "\n";
--EXPECT--
bool(false)
bool(false)
-3 QVX_OCGConfigGetName: null optional-content configuration
bool(true)
bool(true)
string(6) "Ink é"
bool(true)
default: "Default view" by "the tests", base 'ON', order [Notes [Grid lines Ink é]], on null, off [Grid lines], locked [Ink é], intent /Design
  Notes: initial true, locked false
  Grid lines: initial false, locked false
  Ink é: initial true, locked true
print: "Print" by "", base 'OFF', order null, on [Notes], off null, locked null, intent null
  Notes: initial true, locked false
  Grid lines: initial false, locked false
  Ink é: initial false, locked false
fresh: "Fresh" by "", base 'Unchanged', order null, on null, off null, locked null, intent null
  Notes: initial true, locked false
  Grid lines: initial true, locked false
  Ink é: initial true, locked false
2 alternate configurations
reopened /D: "Fresh" by "", base 'Unchanged', order null, on null, off null, locked null, intent null
  Notes: initial true, locked false
  Grid lines: initial true, locked false
  Ink é: initial true, locked false
reopened /Configs[0]: "Default view" by "the tests", base 'ON', order [Notes [Grid lines Ink é]], on null, off [Grid lines], locked [Ink é], intent /Design
  Notes: initial true, locked false
  Grid lines: initial false, locked false
  Ink é: initial true, locked true
reopened /Configs[1]: "Print" by "", base 'OFF', order null, on [Notes], off null, locked null, intent null
  Notes: initial true, locked false
  Grid lines: initial false, locked false
  Ink é: initial false, locked false
intent [/View /Design], usage true OFF, no usage false NULL
NULL
int(0)
-3 QVX_OCGConfigSetInitOnStates: the /ON of a configuration must be an array or the null object
-3 QVX_OCGConfigSetIntent: the /Intent of a configuration must be a name, an array or the null object
-3 QVX_OCGConfigSetInitBaseState: base state 'Maybe' is none of ON, OFF, Unchanged
-3 QVX_OCGSetIntent: the /Intent of a group must be a name, an array or the null object
-3 QVX_OCGGetUsage: null key
'ON' NULL ''
_p_QVX_OCGConfig Print Print
Print
Grid lines Grid lines

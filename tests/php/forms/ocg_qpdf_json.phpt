--TEST--
Optional content made by script and saved reads back in qpdf --json=2: /OCProperties, the groups, the default and alternate configurations
--SKIPIF--
<?php if (!trim((string)shell_exec('command -v qpdf'))) die('skip qpdf is not installed');
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fixtures/qpdf_json.inc';
$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$notes = group_create($doc, "Notes");
$grid = group_create($doc, "Grid");
$d = pdfdoc_getocgconfig($doc);
config_setname($d, "Default view");
config_setcreator($d, "the tests");
group_setinitialstate($grid, $d, false);
group_setlocked($notes, $d, true);
$order = obj_putarray(config_getsdfobj($d), "Order");
obj_pushback($order, group_getsdfobj($grid));
obj_pushback($order, group_getsdfobj($notes));
$print = config_create($doc, false);
config_setname($print, "Print");
config_setinitbasestate($print, "OFF");
group_setinitialstate($notes, $print, true);
$ocmd = ocmd_create($doc, pdfdoc_getocgs($doc), OCMD_e_AnyOff);
$fresh = group_create($doc, "Fresh");   // also lands in the /Order of /D

$path = sys_get_temp_dir() . '/vlm-ocg-json-' . getmypid() . '.pdf';
pdfdoc_save($doc, $path, 0);
$objects = qpdf_objects($path);
$root = obj_getobjnum(pdfdoc_getroot($doc));
echo "catalog: ", $objects[$root], "\n";
foreach (array($notes, $grid, $fresh) as $g) echo 'group: ', $objects[obj_getobjnum(group_getsdfobj($g))], "\n";
echo 'alternate: ', $objects[obj_getobjnum(config_getsdfobj($print))], "\n";
echo 'membership: ', $objects[obj_getobjnum(ocmd_getsdfobj($ocmd))], "\n";
unlink($path);
--EXPECT--
catalog: {"value": {"/OCProperties": {"/Configs": ["6 0 R"],"/D": {"/Creator": "u:the tests","/Locked": ["4 0 R"],"/Name": "u:Default view","/OFF": ["5 0 R"],"/Order": ["5 0 R","4 0 R","8 0 R"]},"/OCGs": ["4 0 R","5 0 R","8 0 R"]},"/Pages": "1 0 R","/Type": "/Catalog"}}
group: {"value": {"/Name": "u:Notes","/Type": "/OCG"}}
group: {"value": {"/Name": "u:Grid","/Type": "/OCG"}}
group: {"value": {"/Name": "u:Fresh","/Type": "/OCG"}}
alternate: {"value": {"/BaseState": "/OFF","/Name": "u:Print","/ON": ["4 0 R"]}}
membership: {"value": {"/OCGs": ["4 0 R","5 0 R"],"/P": "/AnyOff","/Type": "/OCMD"}}

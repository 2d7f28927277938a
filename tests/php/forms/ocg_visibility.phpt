--TEST--
The visibility table of one file: each policy, /VE over /P, deleted groups and bad expressions, for the default configuration, an alternate one and a context set by script
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fixtures/visibility_fixture.inc';
$bytes = visibility_pdf();
$doc = new_pdfdoc($bytes, strlen($bytes));
$groups = pdfdoc_getocgs($doc);
$g1 = new_group(obj_getat($groups, 0));
$g2 = new_group(obj_getat($groups, 1));

$default = new_context(pdfdoc_getocgconfig($doc));
$configs = obj_findobj(obj_findobj(pdfdoc_getroot($doc), "OCProperties"), "Configs");
$alternate = new_context(new_config(obj_getat($configs, 0)));
$script = new_context(pdfdoc_getocgconfig($doc));
context_setstate($script, $g1, false);
group_setcurrentstate($g2, $script, true);

$properties = obj_findobj(obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, 1)), "Resources"), "Properties");
$mark = function ($visible) { return $visible ? 'shown ' : 'hidden'; };
echo rtrim(sprintf("%-28s %-8s%-8s%-8s", 'row', 'default', 'alt', 'script')), "\n";
foreach (visibility_rows() as $i => $row) {
    $dict = obj_findobj($properties, "M$i");
    if ($row[1] === '5 0 R') {
        $g = new_group($dict);
        $cells = array(group_getcurrentstate($g, $default), context_getstate($alternate, $g), context_getstate($script, $g));
    } else {
        $m = new_ocmd($dict);
        $cells = array(ocmd_iscurrentlyvisible($m, $default), ocmd_iscurrentlyvisible($m, $alternate),
            ocmd_iscurrentlyvisible($m, $script));
    }
    echo rtrim(sprintf("%-28s %-8s%-8s%-8s", $row[0], $mark($cells[0]), $mark($cells[1]), $mark($cells[2]))), "\n";
}
// The script's context changed nothing in the others, nor in the file.
var_dump(context_getstate($default, $g1), context_getstate($alternate, $g1), group_getinitialstate($g2, pdfdoc_getocgconfig($doc)));
--EXPECT--
row                          default alt     script
AllOn [G1 G3]                shown   hidden  hidden
AnyOn [G1 G2]                shown   shown   shown
AnyOff [G1 G3]               hidden  shown   shown
AllOff [G2]                  shown   hidden  hidden
no /P [G2]                   hidden  shown   shown
/VE over /P                  shown   hidden  hidden
/VE Or, Not                  hidden  shown   shown
/VE nested                   shown   hidden  hidden
deleted group skipped        shown   hidden  hidden
only deleted groups          shown   shown   shown
bad /VE                      hidden  shown   shown
looping /VE                  hidden  shown   shown
/VE naming a deleted group   shown   hidden  shown
a group                      hidden  shown   shown
bool(true)
bool(false)
bool(false)

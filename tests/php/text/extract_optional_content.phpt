--TEST--
text extraction and search leave out text that optional content hides under the document's default configuration, at every level of nesting; marked content naming no group and documents without optional content show all
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$p = text_page();
text_show($p, 'F1', 12, array(1, 0, 0, 1, 72, 720), 'Always shown.');
$p['content'] .= "/OC /Off BDC\n";
text_show($p, 'F1', 12, array(1, 0, 0, 1, 72, 700), 'Hidden by its group.');
$p['content'] .= "/OC /On BDC\n";
text_show($p, 'F1', 12, array(1, 0, 0, 1, 72, 680), 'Shown group inside a hidden one.');
$p['content'] .= "EMC EMC /OC /On BDC\n";
text_show($p, 'F1', 12, array(1, 0, 0, 1, 72, 660), 'Shown by its group.');
$p['content'] .= "EMC /OC /Nothing BDC\n";
text_show($p, 'F1', 12, array(1, 0, 0, 1, 72, 640), 'Naming no group.');
$p['content'] .= "EMC\n";
$doc = text_doc(array($p));

function report($doc, $label) {
    $te = new_textextractor();
    textextractor_begin($te, pdfdoc_getpage($doc, 1));
    echo "$label:\n", textextractor_getastext($te);
    $ts = new_textsearch();
    textsearch_begin($ts, $doc, 'group', 0, 1, 1);
    $found = 0;
    while (searchresult_isfound(textsearch_run($ts))) $found++;
    echo "  \"group\" found $found times\n";
}

// Marked content whose property names no group dictionary is not optional.
report($doc, 'without optional content');

$on = group_create($doc, 'On');
$off = group_create($doc, 'Off');
group_setinitialstate($off, pdfdoc_getocgconfig($doc), false);
$resources = obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, 1)), 'Resources');
$properties = obj_putdict($resources, 'Properties');
obj_put($properties, 'On', group_getsdfobj($on));
obj_put($properties, 'Off', group_getsdfobj($off));
report($doc, 'Off hidden in the default configuration');

// Visibility is read afresh: the configuration changed, the text follows.
group_setinitialstate($off, pdfdoc_getocgconfig($doc), true);
group_setinitialstate($on, pdfdoc_getocgconfig($doc), false);
report($doc, 'On hidden instead');
--EXPECT--
without optional content:
Always shown.

Hidden by its group.

Shown group inside a hidden one.

Shown by its group.

Naming no group.
  "group" found 4 times
Off hidden in the default configuration:
Always shown.

Shown by its group.

Naming no group.
  "group" found 2 times
On hidden instead:
Always shown.

Hidden by its group.

Naming no group.
  "group" found 2 times

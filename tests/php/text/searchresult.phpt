--TEST--
search results: a default result at page -1 with code -1, copies of their own, highlights handed out as separate sets; the five-value form
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$r = new_searchresult();
printf("default: page %d, found %s, page end %s, document end %s, match '%s', ambient '%s', %s\n", searchresult_getpagenumber($r),
    var_export(searchresult_isfound($r), true), var_export(searchresult_ispageend($r), true), var_export(searchresult_isdocend($r), true),
    searchresult_getmatch($r), searchresult_getambientstring($r), get_resource_type(searchresult_gethighlights($r)));
$doc = text_doc(array(text_search_page()));
$ts = new_textsearch();
textsearch_begin($ts, $doc, "\xc3\xa9|cat", TextSearch_e_reg_expression | TextSearch_e_highlight | TextSearch_e_ambient_string);
$found = textsearch_run($ts);
$copy = new_searchresult($found);
unset($ts);
printf("copy: page %d found %s [%s] {%s}\n", searchresult_getpagenumber($copy), var_export(searchresult_isfound($copy), true),
    searchresult_getmatch($copy), searchresult_getambientstring($copy));
$dir = sys_get_temp_dir();
$h1 = searchresult_gethighlights($found);
$h2 = searchresult_gethighlights($found);
highlights_clear($h1);
highlights_save($h2, "$dir/vlm-sr-" . getmypid());
echo 'the second set keeps its entry: ', str_replace("\n", '|', file_get_contents("$dir/vlm-sr-" . getmypid())), "\n";
unset($h1, $h2, $found);
highlights_save(searchresult_gethighlights($copy), "$dir/vlm-sr-" . getmypid());
echo 'and the copy its own: ', str_replace("\n", '|', file_get_contents("$dir/vlm-sr-" . getmypid())), "\n";
unlink("$dir/vlm-sr-" . getmypid());
echo "end\n";
--EXPECT--
default: page -1, found false, page end false, document end false, match '', ambient '', _p_korvane__PDF__Highlights
copy: page 1 found true [cat] {The cat sat on the mat; CAT and Cat too.}
the second set keeps its entry: velmora-highlights 1|1 4 3|
and the copy its own: velmora-highlights 1|1 4 3|
end

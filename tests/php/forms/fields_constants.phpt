--TEST--
The form-field constants and the document's extraction flags
--FILE--
<?php
$names = array('button', 'check', 'radio', 'text', 'choice', 'signature', 'null',
    'action_trigger_keystroke', 'action_trigger_format', 'action_trigger_validate', 'action_trigger_calculate',
    'read_only', 'required', 'no_export', 'pushbutton_flag', 'radio_flag', 'toggle_to_off', 'radios_in_unison',
    'multiline', 'password', 'file_select', 'no_spellcheck', 'no_scroll', 'comb', 'rich_text', 'combo', 'edit',
    'sort', 'multiselect', 'commit_on_sel_change', 'left_justified', 'centered', 'right_justified');
$out = array();
foreach ($names as $n) $out[] = $n . '=' . constant('Field_e_' . $n);
echo count($names), ': ', implode(' ', $out), "\n";
foreach (array('forms_only', 'annots_only', 'both', 'annots_only_no_links') as $n) echo 'PDFDoc_e_', $n, '=', constant('PDFDoc_e_' . $n), "\n";
var_dump(defined('field_e_text'));
--EXPECT--
33: button=0 check=1 radio=2 text=3 choice=4 signature=5 null=6 action_trigger_keystroke=13 action_trigger_format=14 action_trigger_validate=15 action_trigger_calculate=16 read_only=0 required=1 no_export=2 pushbutton_flag=3 radio_flag=4 toggle_to_off=5 radios_in_unison=6 multiline=7 password=8 file_select=9 no_spellcheck=10 no_scroll=11 comb=12 rich_text=13 combo=14 edit=15 sort=16 multiselect=17 commit_on_sel_change=18 left_justified=0 centered=1 right_justified=2
PDFDoc_e_forms_only=0
PDFDoc_e_annots_only=1
PDFDoc_e_both=2
PDFDoc_e_annots_only_no_links=5
bool(false)

